#!/usr/bin/env bash
# Builds the Debian package of the desktop program from the release build:
# installs what is missing, builds the program optimised and packs it with
# CPack. Prints the path of the .deb (build/release/vantrel_VERSION_ARCH.deb).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh >&2
cmake --preset release >&2
cmake --build --preset release >&2
rm -f build/release/vantrel_*.deb
(cd build/release && cpack -G DEB >&2)
debs=(build/release/vantrel_*.deb)
echo "${debs[0]}"
