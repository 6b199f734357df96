# Run by CPack on the staged install, before the .deb is made: Debian keeps
# games in /usr/games, so the game moves there from /usr/bin. Its data stays
# in /usr/share/varnel, which is "../share/varnel" from either folder, so the
# game finds it as from any other install.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/varnel")
if(NOT staged)
  message(FATAL_ERROR "DebianLayout: no usr/bin/varnel in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
file(MAKE_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games")
file(RENAME "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/varnel" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/varnel")
file(GLOB left "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin")
endif()
