# cmake -P script: compiles every source of the portable layers (app,
# console, font, gfx, pointer, ui) for a freestanding target, with no C or
# C++ library but the DOS machine's stand-in headers, so that nothing
# host-only creeps into them. Compile only: nothing is linked.
#   -DCOMPILER=clang++ -DSOURCE_DIR=<repo> -DARCH=wasm32|m16 -DWORK=<dir>
if(ARCH STREQUAL "wasm32")
  set(target_flags --target=wasm32-unknown-unknown)
elseif(ARCH STREQUAL "m16")
  set(target_flags --target=i386-unknown-none-elf -m16 -march=i386)
else()
  message(FATAL_ERROR "ARCH must be wasm32 or m16, not '${ARCH}'")
endif()
set(flags ${target_flags} -std=c++20 -Os -ffreestanding -nostdlibinc -nostdinc++
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -Wall -Wextra -Werror
    -I${SOURCE_DIR} -I${SOURCE_DIR}/platform/dos/freestanding
    -I${SOURCE_DIR}/cmake/portable-check)
file(MAKE_DIRECTORY ${WORK})
set(failed "")
set(count 0)
foreach(dir app console font gfx pointer ui)
  file(GLOB sources ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    execute_process(
      COMMAND ${COMPILER} ${flags} -c ${source} -o ${WORK}/${dir}_${name}.o
      RESULT_VARIABLE result ERROR_VARIABLE errors)
    math(EXPR count "${count} + 1")
    if(NOT result EQUAL 0)
      list(APPEND failed ${dir}/${name}.cpp)
      message("${errors}")
    endif()
  endforeach()
endforeach()
if(failed)
  message(FATAL_ERROR "not portable to ${ARCH}: ${failed}")
endif()
message("${count} portable sources compile for ${ARCH}")
