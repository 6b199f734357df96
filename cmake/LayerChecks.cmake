# Proof that the layers hold. Each check is a one-line file that includes one
# header, compiled with a layer library's usage requirements as a target left
# out of the normal build; a ctest builds it. A wrong edge must fail because
# the header is not found; a right edge must compile.
#
#   name             layer library     the include                 expected
set(VARNEL_LAYER_CHECKS
  "platform_to_app    varnel_platform   \"app/ReplayScript.h\"         missing"
  "platform_to_sdl    varnel_platform   \"platform/sdl/SdlEvents.h\"   missing"
  "session_to_screens varnel_session    \"screens/WeaponCatalogue.h\"  missing"
  "screens_to_app     varnel_screens    \"app/OnlinePlay.h\"           missing"
  "match_to_screens   varnel_match      \"screens/ScreenContext.h\"    missing"
  "match_to_net       varnel_match      \"net/MatchLink.h\"            missing"
  "app_to_sdl         varnel_app        <SDL.h>                      missing"
  "view_to_battle     varnel_view       \"battle/BattleState.h\"       found"
  "screens_to_match   varnel_screens    \"match/Match.h\"              found"
  "sdl_to_platform    varnel_sdl        \"platform/EventBackend.h\"    found")
# The form is the top of the game logic: no layer below it finds its header.
foreach(library IN ITEMS text battle platform assets cpu replay input view session training rollback net
                         match screens sdl)
  list(APPEND VARNEL_LAYER_CHECKS "${library}_to_form varnel_${library} \"app/MainForm.h\" missing")
endforeach()

set(dir ${CMAKE_BINARY_DIR}/layer-checks)
file(MAKE_DIRECTORY ${dir})
foreach(check IN LISTS VARNEL_LAYER_CHECKS)
  string(REGEX REPLACE " +" ";" fields "${check}")
  list(GET fields 0 name)
  list(GET fields 1 library)
  list(GET fields 2 include)
  list(GET fields 3 expected)
  file(CONFIGURE OUTPUT ${dir}/${name}.cpp CONTENT "#include ${include}\n")
  add_library(layer_check_${name} OBJECT EXCLUDE_FROM_ALL ${dir}/${name}.cpp)
  target_link_libraries(layer_check_${name} PRIVATE ${library})
  add_test(NAME layers.${name}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_check_${name})
  # The checks build in the one build tree: one at a time.
  set_tests_properties(layers.${name} PROPERTIES RESOURCE_LOCK varnel_build_tree TIMEOUT 300)
  if(expected STREQUAL "missing")
    # gcc: "app/MainForm.h: No such file or directory"; clang: "'app/MainForm.h' file not found".
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" header "${include}")
    string(REPLACE "." "\\." header "${header}")
    set_tests_properties(layers.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${header}: No such file or directory;'${header}' file not found")
  endif()
endforeach()

# Nor does any file outside src/app name it (main.cpp links the form's layer,
# so only a scan can tell).
add_test(NAME layers.form_only_in_app
         COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/FormIncludeScan.cmake)

# An include of SDL under another name (<SDL2/SDL.h>) would be found on the
# system's own include path; no file of the game logic may name one.
add_test(NAME layers.sdl_only_in_backends
         COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/SdlIncludeScan.cmake)
