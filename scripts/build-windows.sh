#!/usr/bin/env bash
# Installs what is missing, cross-builds the Windows program with mingw-w64
# and packs it for users, all in build/win32-release/:
#   ui/win32/vantrel.exe              one statically linked file, no DLL beside it
#   vantrel-<version>-win64-setup.exe the installer (NSIS)
#   vantrel-<version>-win64.zip       the portable program
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -B build/win32-release -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/win32-release -j2 --target vantrel vantrel_packages
ls -1 build/win32-release/ui/win32/vantrel.exe build/win32-release/vantrel-*-win64-setup.exe \
  build/win32-release/vantrel-*-win64.zip
