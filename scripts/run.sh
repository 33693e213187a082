#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Vantrel.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release
cmake --build --preset release
exec build/release/ui/vantrel
