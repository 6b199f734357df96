# Copies SRC to DST when SRC exists (the tune may not have been generated yet).
if(EXISTS "${SRC}")
  file(COPY_FILE "${SRC}" "${DST}" ONLY_IF_DIFFERENT)
endif()
