# The DOS program: the portable layers on the DOS machine, VELLUMRK.COM with
# DATA/ beside it. The data files are made by the host build's tools
# (tools/, which need the host's C++ library and libpng), so this build
# copies them from VELLUMARK_HOST_DATA: the host build's DATA folder.
set(VELLUMARK_HOST_DATA ${PROJECT_SOURCE_DIR}/build/DATA
    CACHE PATH "The DATA folder of a host build, whose tools made the data files")
set(dos_data_files FONT37.FNT ANGER.DAT MOUSE.DAT BUTTON3S.DAT BUTTON3M.DAT)
foreach(file IN LISTS dos_data_files)
  if(NOT EXISTS ${VELLUMARK_HOST_DATA}/${file})
    message(FATAL_ERROR
      "${VELLUMARK_HOST_DATA}/${file} is missing: build the host first "
      "(cmake -S . -B build && cmake --build build --target data_files) "
      "or name its DATA folder with -DVELLUMARK_HOST_DATA=...")
  endif()
endforeach()

foreach(dir platform gfx font pointer ui console app)
  add_subdirectory(${dir})
endforeach()

set(dos_data_outputs "")
foreach(file IN LISTS dos_data_files)
  add_custom_command(
    OUTPUT ${VELLUMARK_DATA_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELLUMARK_HOST_DATA}/${file} ${VELLUMARK_DATA_DIR}/${file}
    DEPENDS ${VELLUMARK_HOST_DATA}/${file}
    VERBATIM)
  list(APPEND dos_data_outputs ${VELLUMARK_DATA_DIR}/${file})
endforeach()
add_custom_target(dos_data ALL DEPENDS ${dos_data_outputs})
