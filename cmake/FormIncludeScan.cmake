# Fails when a file under SRC outside the form's own folder (app) includes the
# form's header, app/MainForm.h.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeScan.cmake)
include_scan(${SRC} "^app/"
             "^[ \t]*#[ \t]*include[ \t]*[<\"](.*/)?app/MainForm\\.h[>\"]"
             "app/MainForm.h included outside src/app")
