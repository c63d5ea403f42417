# Cross-builds for 64-bit Windows with Debian's MinGW-w64 compilers, posix threads flavour
# (g++-mingw-w64-x86-64-posix: C++20 with std::thread):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Libraries Debian has no MinGW build of come from scripts/windows-deps, in <build-dir>/deps.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TIVRA_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TIVRA_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TIVRA_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${TIVRA_MINGW_HOST}-windres)

# The folder scripts/windows-deps builds into; the same value reaches CMake's test projects.
if(NOT TIVRA_WINDOWS_DEPS)
  set(TIVRA_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps CACHE PATH "Static Windows libraries")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TIVRA_WINDOWS_DEPS)

# Headers, libraries and packages only from MinGW's own tree and the built dependencies, never
# from the build machine's /usr; programs (pkg-config, node) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TIVRA_MINGW_HOST} ${TIVRA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} ${TIVRA_WINDOWS_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Executables carry the C and C++ run-times and winpthreads inside, so they start on a plain
# Windows (and under Wine) without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
