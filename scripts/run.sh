#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Vantrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release
cmake --build --preset release
binary=build/release/ui/vantrel
if [[ -x "$binary" ]]; then
  exec "$binary"
fi
echo "Vantrel's core is built; the window arrives with the desktop shell." >&2
