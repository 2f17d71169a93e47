# The settings every build shares, and the portable layers with the machine
# below them as CMake targets. The main build (through
# vellumark_libraries.cmake), the DOS build, the fuzz build and the web build
# (host/web) include this. VELLUMARK_ROOT is the repository's top folder.

include(${CMAKE_CURRENT_LIST_DIR}/cxx_standard.cmake)

option(VELLUMARK_WERROR "Treat warnings as errors" OFF)
add_compile_options(-Wall -Wextra)
if(VELLUMARK_WERROR)
  add_compile_options(-Werror)
endif()

# The portable layers: no exceptions, no RTTI, so that the DOS and browser
# builds take the same sources.
function(vellumark_portable target)
  target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
  target_include_directories(${target} PUBLIC ${VELLUMARK_ROOT})
endfunction()

# The machine (platform/) and the portable layers, in the current build
# folder.
macro(vellumark_add_portable_libraries)
  foreach(dir platform gfx font pointer ui console app)
    add_subdirectory(${VELLUMARK_ROOT}/${dir} ${dir})
  endforeach()
endmacro()
