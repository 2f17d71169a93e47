# Writes the desktop entry for the program installed under
# CMAKE_INSTALL_PREFIX and installs it into share/applications.
# VELLUMARK_DESKTOP_TEMPLATE is the entry with @VELLUMARK_PROGRAM@ in it,
# VELLUMARK_DESKTOP_WORK a folder of the build for the written entry.
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(VELLUMARK_PROGRAM "${prefix}/bin/vellumark")
# The Exec line quotes the path; these characters would need escapes there.
if(VELLUMARK_PROGRAM MATCHES "[\"`$\\\\%]")
  message(FATAL_ERROR "The desktop entry cannot name ${VELLUMARK_PROGRAM}: "
                      "the prefix holds one of \" ` $ \\ %")
endif()
configure_file("${VELLUMARK_DESKTOP_TEMPLATE}" "${VELLUMARK_DESKTOP_WORK}/${VELLUMARK_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE
     FILES "${VELLUMARK_DESKTOP_WORK}/${VELLUMARK_APP_ID}.desktop")
