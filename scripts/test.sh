#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, checks the formatting, and runs every test
# inside a private display and sound server, then a short fuzzing run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/check-format.sh

cmake --preset dev
cmake --build --preset dev
status=0
scripts/with-test-env.sh ctest --preset dev || status=$?

# Suites that are not CTest cases (each prints its own "N passed, N failed").
for suite in scripts/suites/*.sh; do
  [[ -e "$suite" ]] || continue
  scripts/with-test-env.sh "$suite" || status=$?
done

scripts/fuzz.sh 20 || status=$?
exit $status
