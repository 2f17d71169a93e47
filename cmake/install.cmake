# cmake --install: the program in PREFIX/bin, its data files in
# PREFIX/share/vellumark/DATA, where the program finds them from its own
# folder, and for the window a desktop entry and its icon.
install(TARGETS vellumark RUNTIME DESTINATION bin)
set(vellumark_data_names FONT37.FNT ANGER.DAT MOUSE.DAT BUTTON3S.DAT BUTTON3M.DAT)
list(TRANSFORM vellumark_data_names PREPEND ${VELLUMARK_DATA_DIR}/ OUTPUT_VARIABLE vellumark_data)
install(FILES ${vellumark_data} DESTINATION share/vellumark/DATA)
if(TARGET host_window)
  install(FILES ${PROJECT_BINARY_DIR}/vellumark.png DESTINATION share/icons/hicolor/128x128/apps)
  # The entry names the installed program by its full path, known only at
  # install time (cmake --install --prefix).
  install(CODE "set(VELLUMARK_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/host/vellumark.desktop.in\")
                set(VELLUMARK_DESKTOP_WORK \"${PROJECT_BINARY_DIR}/install\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake)
endif()
