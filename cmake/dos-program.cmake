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

# The release: VELLUMRK.COM, DATA\, README.TXT (with the version) and the
# licence and notices as LICENSE.TXT and NOTICES.TXT, all text with CR LF,
# in vellumark-dos.zip.
set(dos_texts
    README.TXT:${PROJECT_SOURCE_DIR}/platform/dos/README.TXT.in:ON
    LICENSE.TXT:${PROJECT_SOURCE_DIR}/LICENSE:OFF
    NOTICES.TXT:${PROJECT_SOURCE_DIR}/NOTICES:OFF)
set(dos_text_outputs "")
foreach(entry IN LISTS dos_texts)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 source)
  list(GET entry 2 configure)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${source} -DOUTPUT=${PROJECT_BINARY_DIR}/${name}
            -DCONFIGURE=${configure} -DVELLUMARK_VERSION=${VELLUMARK_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/dos-release.cmake
    DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/dos-release.cmake
    VERBATIM)
  list(APPEND dos_text_outputs ${PROJECT_BINARY_DIR}/${name})
endforeach()
set(dos_zip_members VELLUMRK.COM README.TXT LICENSE.TXT NOTICES.TXT)
foreach(file IN LISTS dos_data_files)
  list(APPEND dos_zip_members DATA/${file})
endforeach()
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/vellumark-dos.zip
  COMMAND ${CMAKE_COMMAND} -E rm -f vellumark-dos.zip
  COMMAND ${CMAKE_COMMAND} -E tar cf vellumark-dos.zip --format=zip ${dos_zip_members}
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  DEPENDS vellumrk ${dos_text_outputs} ${dos_data_outputs}
  COMMENT "Packing the DOS release vellumark-dos.zip"
  VERBATIM)
add_custom_target(dos_release ALL DEPENDS ${PROJECT_BINARY_DIR}/vellumark-dos.zip)

# VELLBNCH.COM: the program with bench/dos/enter_to_editor.cpp wrapped
# around three platform calls, for the time from Enter in the menu to the
# finished editor screen (bench/dos/enter_to_editor.sh).
vellumark_dos_program(vellbnch VELLBNCH
  SOURCES ${PROJECT_SOURCE_DIR}/bench/dos/enter_to_editor.cpp
  LINK_OPTIONS --wrap=_ZN8platform13dos_read_charEv --wrap=_ZN8platform15dos_input_readyEv
               --wrap=_ZN8platform8dos_exitEh)
