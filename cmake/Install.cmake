# Install rules and the Debian package.
#
#   cmake --install build --prefix P      the usual layout under P (relocatable)
#   cpack --config build/CPackConfig.cmake -B OUT
#                                         a .deb of the build just made, no rebuild
#
# The game reads only what lies in share/varnel; it finds that folder from its
# executable's (src/platform/DataFolders), so P can be moved afterwards.

set(VARNEL_APP_ID "example.varnel.Varnel" CACHE STRING
    "Reverse-DNS id of the desktop entry and the metainfo (the project's own domain belongs here)")
# The metainfo names its screenshot below the home page, as
# screenshots/bout-VERSION.png: publish build/packaging/bout.png there.
set(VARNEL_HOMEPAGE "https://varnel.example" CACHE STRING
    "Home page; the metainfo's screenshot is published below it as screenshots/bout-VERSION.png")
set(VARNEL_PACKAGE_MAINTAINER "Varnel maintainers <maintainers@users.noreply.c-seed-d8034991.example>"
    CACHE STRING "Maintainer field of the Debian package")

set(VARNEL_PACKAGING ${CMAKE_BINARY_DIR}/packaging)
configure_file(packaging/varnel.6.in ${VARNEL_PACKAGING}/varnel.6 @ONLY)
configure_file(packaging/varnel.desktop.in ${VARNEL_PACKAGING}/${VARNEL_APP_ID}.desktop COPYONLY)
configure_file(packaging/varnel.metainfo.xml.in ${VARNEL_PACKAGING}/${VARNEL_APP_ID}.metainfo.xml @ONLY)
configure_file(packaging/changelog.in ${VARNEL_PACKAGING}/changelog @ONLY)

# Debian wants the man page and the changelog compressed, without a time
# stamp so the same sources make the same package.
find_program(VARNEL_GZIP gzip REQUIRED)
foreach(file varnel.6 changelog)
  add_custom_command(
    OUTPUT ${VARNEL_PACKAGING}/${file}.gz
    COMMAND sh -c "'${VARNEL_GZIP}' -9nc '${VARNEL_PACKAGING}/${file}' > '${VARNEL_PACKAGING}/${file}.gz'"
    DEPENDS ${VARNEL_PACKAGING}/${file}
    VERBATIM)
endforeach()

# The README's picture, made by the harness from its replay with this very
# build, so it shows the game as installed. The run keeps its bout replay in
# the build tree, not in the user's folder.
add_custom_command(
  OUTPUT ${VARNEL_PACKAGING}/bout.png
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:varnel> --headless
          --replay ${CMAKE_SOURCE_DIR}/docs/bout-replay.txt --frames 70
          --screenshot 70:${VARNEL_PACKAGING}/bout.png --config ${VARNEL_PACKAGING}/screenshot-run
  DEPENDS varnel ${CMAKE_SOURCE_DIR}/docs/bout-replay.txt
  WORKING_DIRECTORY $<TARGET_FILE_DIR:varnel>
  COMMENT "Taking the screenshot of the installed README"
  VERBATIM)
add_custom_target(varnel-packaging ALL
  DEPENDS ${VARNEL_PACKAGING}/varnel.6.gz ${VARNEL_PACKAGING}/changelog.gz ${VARNEL_PACKAGING}/bout.png)

install(TARGETS varnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The lobby server, once the build has one.
if(TARGET varnel-lobby)
  install(TARGETS varnel-lobby RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/music/2.ptcop data/save.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/varnel)
install(FILES ${VARNEL_PACKAGING}/${VARNEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARNEL_PACKAGING}/${VARNEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY data/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${VARNEL_PACKAGING}/varnel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md NEWS.md ${VARNEL_PACKAGING}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${VARNEL_PACKAGING}/bout.png DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
# The licence, once the project has chosen one; Debian reads it as copyright.
if(EXISTS ${CMAKE_SOURCE_DIR}/LICENSE)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
endif()

# --- The Debian package ----------------------------------------------------------
# Packing never builds: the package is of the build as it stands (as
# `cmake --install` is), so the package test cannot rebuild the tree under
# the other tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# CPack packs the build that was just made (installing it into a staging
# folder), so CI builds the game once; dpkg-shlibdeps fills Depends from the
# libraries the program actually links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME varnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VARNEL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VARNEL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VARNEL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are looked up by name through fontconfig, so no linker sees them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view duel of two sword and magic fighters")
# The extended description; the summary above is its synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Varnel is a one-on-one duel of two fighters on one 640x480 screen. Each
picks a sword, a knife or a magic weapon; they walk, dash, jump, strike high
and low and fire magic shots until one falls.
.
An opponent is there whenever one is wanted: a second player at the same
keyboard or with a game pad, a friend online (rollback netcode over UDP),
or the CPU at five levels of strength. Training mode shows hit boxes, frame
data and inputs and records a dummy; every bout is kept as a small replay.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianLayout.cmake)
include(CPack)

# --- Their tests ----------------------------------------------------------------
# The install under a scratch prefix (also moved), the manual page against
# --help, and the Debian package (skipped without Debian's packaging tools).
# Installing writes the tree's install manifest, so these two wait for the
# other tests that work in the tree.
add_test(NAME install.prefix
         COMMAND ${CMAKE_COMMAND} -E env CMAKE=${CMAKE_COMMAND}
                 ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                 ${VARNEL_APP_ID})
add_test(NAME install.man_page
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/man_page_test.sh $<TARGET_FILE:varnel> ${VARNEL_PACKAGING}/varnel.6)
set_tests_properties(install.prefix PROPERTIES TIMEOUT 300 RESOURCE_LOCK varnel_build_tree)
if(NOT VARNEL_SANITIZE)
  add_test(NAME install.debian_package
           COMMAND ${CMAKE_COMMAND} -E env CPACK=${CMAKE_CPACK_COMMAND}
                   ${CMAKE_SOURCE_DIR}/tests/install/package_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                   ${PROJECT_VERSION} ${VARNEL_APP_ID})
  set_tests_properties(install.debian_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                       RESOURCE_LOCK varnel_build_tree)
endif()
