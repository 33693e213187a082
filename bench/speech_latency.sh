#!/usr/bin/env bash
# Prints how soon a spoken prompt is heard (see bench/speech_latency.cpp).
# Builds an optimised copy in build/speech-bench and runs it inside a private
# sound server.   bench/speech_latency.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VANTREL_BENCH_BUILD:-build/speech-bench}
if [[ -z "${VANTREL_TEST_SINK:-}" ]]; then
  # A build directory already configured (with the shell, say) is kept as it is.
  [[ -f "$build/CMakeCache.txt" ]] ||
    cmake --preset release -B "$build" -DVANTREL_BUILD_UI=OFF -DVANTREL_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j2 --target vantrel_speech_bench >/dev/null
  exec scripts/with-test-env.sh "$0" "$@"
fi
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $(espeak-ng --version 2>/dev/null | head -1)"
"$build/bench/vantrel_speech_bench" "${1:-10}"
