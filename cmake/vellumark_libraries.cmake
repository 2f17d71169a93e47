# The program's libraries, the asset tools and the front ends as CMake
# targets. The main build includes this, and so does the fuzz build
# (tests/fuzz), which builds the same targets with its own instrumentation.
# VELLUMARK_ROOT is the repository's top folder.

include(${CMAKE_CURRENT_LIST_DIR}/cxx_standard.cmake)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

# The portable layers: no exceptions, no RTTI, so that the DOS and browser
# builds take the same sources.
function(vellumark_portable target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  target_include_directories(${target} PUBLIC ${VELLUMARK_ROOT})
endfunction()

# Every program and tool lands at the top of the build tree.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(VELLUMARK_DATA_DIR ${PROJECT_BINARY_DIR}/DATA)

set(vellumark_dirs platform gfx font pointer ui console app)
if(NOT VELLUMARK_MACHINE STREQUAL "dos")
  list(APPEND vellumark_dirs tools host) # the DOS program has no tools or front end
endif()
foreach(dir IN LISTS vellumark_dirs)
  add_subdirectory(${VELLUMARK_ROOT}/${dir} ${dir})
endforeach()
