# cmake --install: the program in PREFIX/bin, its data files in
# PREFIX/share/vellumark/DATA, where the program finds them from its own
# folder, the manual page, the licences and notices in
# PREFIX/share/doc/vellumark, and for the window a desktop entry, its
# metainfo and its icons, all named by the application id.
install(TARGETS vellumark RUNTIME DESTINATION bin)
set(vellumark_data_names FONT37.FNT ANGER.DAT MOUSE.DAT BUTTON3S.DAT BUTTON3M.DAT)
list(TRANSFORM vellumark_data_names PREPEND ${VELLUMARK_DATA_DIR}/ OUTPUT_VARIABLE vellumark_data)
install(FILES ${vellumark_data} DESTINATION share/vellumark/DATA)

# The manual page and the changelog compressed as Debian wants them (gzip
# -9, without a name or time in the header, so that builds are the same).
set(VELLUMARK_MAINTAINER "The Vellumark developers <vellumark@users.noreply.github.com>")
execute_process(COMMAND date -u -R -d "${VELLUMARK_RELEASE_DATE} 12:00"
                OUTPUT_VARIABLE VELLUMARK_RELEASE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/vellumark.1.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/vellumark.1 ${PROJECT_BINARY_DIR}/doc/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/vellumark.1 ${PROJECT_BINARY_DIR}/doc/changelog manual
  COMMENT "Compressing the manual page and the changelog"
  VERBATIM)
add_custom_target(compressed_docs ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/vellumark.1.gz ${PROJECT_BINARY_DIR}/doc/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/vellumark.1.gz DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NOTICES
              ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
              ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION share/doc/vellumark)

if(TARGET host_window)
  foreach(size IN LISTS VELLUMARK_ICON_SIZES)
    install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/${VELLUMARK_APP_ID}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/packaging/metainfo.xml.in
                 ${PROJECT_BINARY_DIR}/${VELLUMARK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${VELLUMARK_APP_ID}.metainfo.xml DESTINATION share/metainfo)
  # The entry names the installed program by its full path, known only at
  # install time (cmake --install --prefix).
  install(CODE "set(VELLUMARK_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/host/vellumark.desktop.in\")
                set(VELLUMARK_DESKTOP_WORK \"${PROJECT_BINARY_DIR}/install\")
                set(VELLUMARK_APP_ID \"${VELLUMARK_APP_ID}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake)
endif()
