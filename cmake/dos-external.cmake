# The DOS program as part of the host build: a configure of its own with
# cmake/dos-i386.cmake in VELLUMARK_DOS_DIR, run at build time after this
# build's data files, so that `cmake --build build` leaves
# build/dos/VELLUMRK.COM with DATA/ beside it and the tests find it there.
find_program(VELLUMARK_DOS_CLANG NAMES clang++-14 clang++)
find_program(VELLUMARK_DOS_LLD NAMES ld.lld-14 ld.lld)
if(NOT VELLUMARK_DOS_CLANG OR NOT VELLUMARK_DOS_LLD)
  message(WARNING "clang++ or ld.lld not found: the DOS program is not built "
                  "(scripts/setup dos-build installs them)")
  set(VELLUMARK_DOS OFF)
  return()
endif()

include(ExternalProject)
ExternalProject_Add(dos
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${VELLUMARK_DOS_DIR}
  PREFIX ${PROJECT_BINARY_DIR}/dos-project
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/dos-i386.cmake
    -DVELLUMARK_HOST_DATA=${VELLUMARK_DATA_DIR}
    -DVELLUMARK_WERROR=${VELLUMARK_WERROR}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS data_files
  BUILD_BYPRODUCTS ${VELLUMARK_DOS_DIR}/VELLUMRK.COM ${VELLUMARK_DOS_DIR}/vellumark-dos.zip)
