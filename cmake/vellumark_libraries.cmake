# The settings every build of the program shares, and the program's
# libraries, the asset tools and the front ends as CMake targets
# (vellumark_add_libraries). The main build includes this, and so does the
# fuzz build (tests/fuzz), which builds the same targets with its own
# instrumentation. VELLUMARK_ROOT is the repository's top folder.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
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

macro(vellumark_add_libraries)
  foreach(dir platform gfx font pointer ui console app tools host)
    add_subdirectory(${VELLUMARK_ROOT}/${dir} ${dir})
  endforeach()
endmacro()
