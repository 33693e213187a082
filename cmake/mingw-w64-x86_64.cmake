# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads: the
# win32-threads variant has no std::mutex, which GoogleTest needs).
#   cmake -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Executables are linked statically, so the .exe needs no DLL beside it. When
# VANTREL_WINE_RUN names a launcher, CMake and CTest run the test executables
# through it (Wine), and GoogleTest cases are listed when CTest starts rather
# than at build time, so building needs no Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

# Headers and libraries of the target only; programs (cmake, Wine) of the host.
# VANTREL_WIN32_PREFIX adds a prefix with cross-built third-party packages.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} ${VANTREL_WIN32_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# g++ 12 reports a false -Wrestrict inside libstdc++'s std::string::assign
# once optimised (GCC bug 105329), so that warning is off here.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

if(VANTREL_WINE_RUN)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTREL_WINE_RUN})
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
