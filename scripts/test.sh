#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, checks the formatting, and runs every test
# inside a private display and sound server, then the threaded parts' tests
# under ThreadSanitizer and a short fuzzing run.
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

# The speech engines and the keypad once more under ThreadSanitizer, building
# only what their tests need.
cmake --preset tsan
cmake --build --preset tsan
for tests in speech/espeak/tests speech/speechd/tests ui/keypad/tests; do
  TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1" \
    scripts/with-test-env.sh ctest --test-dir "build/tsan/$tests" --output-on-failure -j2 \
    --timeout 600 || status=$?
done

scripts/fuzz.sh 20 || status=$?
exit $status
