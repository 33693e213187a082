#!/usr/bin/env bash
# Installs what is missing and cross-builds the Windows program with
# mingw-w64: build/win32-release/ui/win32/vantrel.exe, one statically linked
# file that needs no DLL beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -B build/win32-release -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build/win32-release -j2
echo "build/win32-release/ui/win32/vantrel.exe"
