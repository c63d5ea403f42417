# The Windows tree (make windows): the core libraries, the devserver and the core tests,
# cross-built with cmake/mingw-w64-x86_64.cmake. Included by the top CMakeLists.txt in place of
# the host tools' own folder.

# The desktop shell of this tree is not the GTK one.
set(TIVRA_BUILD_SHELL OFF CACHE BOOL "Build the GTK desktop shell" FORCE)

# Windows 10 and later; wide-character Windows calls by default; no min/max macros; windows.h
# without the old winsock.h, which clashes with libmicrohttpd's winsock2.h.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE NOMINMAX
                        WIN32_LEAN_AND_MEAN)

# The asset embedder runs during the build, so it is built for the build machine, with its
# compiler and Brotli, when this tree is configured (and again when its source changes).
set(_embed_source ${PROJECT_SOURCE_DIR}/tools/embed_assets/main.cpp)
set(_embed_host ${CMAKE_BINARY_DIR}/host/embed_assets)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_embed_source})
if(NOT EXISTS ${_embed_host} OR ${_embed_source} IS_NEWER_THAN ${_embed_host})
  find_program(TIVRA_HOST_CXX NAMES c++ g++ REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host)
  execute_process(COMMAND ${TIVRA_HOST_CXX} -std=c++20 -O2 ${_embed_source} -o ${_embed_host}
                          -lbrotlienc
                  RESULT_VARIABLE _embed_failed)
  if(_embed_failed)
    message(FATAL_ERROR "could not build the asset embedder for the build machine")
  endif()
endif()
add_executable(embed_assets IMPORTED)
set_target_properties(embed_assets PROPERTIES IMPORTED_LOCATION ${_embed_host})

# The core tests run under Wine: ctest starts each test through tests/windows/wine-run, which
# needs WINEPREFIX set (scripts/run-tests' windows suite makes a private prefix per run).
# GoogleTest lists the tests when ctest runs, not after the build, for the same reason.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine-run)
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The stand-in FFmpeg and the tests of what already builds for Windows.
enable_testing()
add_subdirectory(${PROJECT_SOURCE_DIR}/tests/windows ${CMAKE_BINARY_DIR}/tests/windows)
