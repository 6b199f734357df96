# Fails when a file under SRC outside the SDL backends (platform/sdl) and the
# entry (main.cpp) includes an SDL header, in any spelling.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeScan.cmake)
include_scan(${SRC} "^(platform/sdl/|main\\.cpp$)"
             "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*/)?SDL[^/>\"]*[>\"]"
             "SDL included outside src/platform/sdl")
