# Cross build for MS-DOS on a 386 or better: clang's 16-bit code generation
# (32-bit instructions with operand and address size prefixes, run in real
# mode with the data segment's limit raised) and ld.lld laying out a .COM
# image at offset 100h with platform/dos/com.ld.
#
#   cmake -S . -B build/dos --toolchain cmake/dos-i386.cmake
#
# The data files come from the host build's tools (VELLUMARK_HOST_DATA).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(VELLUMARK_MACHINE dos CACHE STRING "The machine behind platform/platform.h" FORCE)

find_program(CMAKE_C_COMPILER NAMES clang-14 clang REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES clang++-14 clang++ REQUIRED)
set(CMAKE_ASM_COMPILER ${CMAKE_C_COMPILER})
find_program(VELLUMARK_LLD NAMES ld.lld-14 ld.lld REQUIRED)
find_program(CMAKE_AR NAMES llvm-ar-14 llvm-ar ar REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-14 llvm-ranlib ranlib REQUIRED)

# No C or C++ runtime: the compiler checks build a library, not a program.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(dos_flags "--target=i386-unknown-none-elf -m16 -march=i386 -fno-pic -ffreestanding -nostdlibinc -fno-exceptions -fno-rtti")
string(APPEND dos_flags " -fno-threadsafe-statics -ffunction-sections -fdata-sections")
string(APPEND dos_flags " -fno-asynchronous-unwind-tables -fno-stack-protector")
set(CMAKE_C_FLAGS_INIT "${dos_flags}")
set(CMAKE_CXX_FLAGS_INIT "${dos_flags} -nostdinc++")
set(CMAKE_ASM_FLAGS_INIT "--target=i386-unknown-none-elf -m16")
foreach(lang C CXX)
  foreach(config RELEASE MINSIZEREL RELWITHDEBINFO DEBUG)
    set(CMAKE_${lang}_FLAGS_${config}_INIT "-Os")
  endforeach()
endforeach()
set(CMAKE_BUILD_TYPE MinSizeRel CACHE STRING "Build type")

# The program is linked by ld.lld straight into the flat image.
set(CMAKE_CXX_LINK_EXECUTABLE
    "${VELLUMARK_LLD} <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES> -o <TARGET>")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
