# The program's libraries, the asset tools and the front ends as CMake
# targets. The main build includes this, and so does the fuzz build
# (tests/fuzz), which builds the same targets with its own instrumentation.
# VELLUMARK_ROOT is the repository's top folder.

include(${CMAKE_CURRENT_LIST_DIR}/vellumark_portable.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# Every program and tool lands at the top of the build tree.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(VELLUMARK_DATA_DIR ${PROJECT_BINARY_DIR}/DATA)

vellumark_add_portable_libraries()
if(NOT VELLUMARK_MACHINE STREQUAL "dos")
  # the DOS program has no tools or front end
  foreach(dir tools host)
    add_subdirectory(${VELLUMARK_ROOT}/${dir} ${dir})
  endforeach()
endif()
