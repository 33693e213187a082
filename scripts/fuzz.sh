#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, replays every kept regression
# input, then fuzzes each target for the given number of seconds (default 20).
# Anything new it finds is left in fuzz/regressions/ to be kept.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for fuzzer in build/fuzz/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus" fuzz/regressions/"$name"
  shopt -s nullglob
  regressions=(fuzz/regressions/"$name"/*)
  if [[ ${#regressions[@]} -gt 0 ]]; then
    "$fuzzer" "${regressions[@]}" >/dev/null 2>&1 || { echo "$name: a regression input fails" >&2; exit 1; }
  fi
  "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=5 \
    -artifact_prefix=fuzz/regressions/"$name"/ "$corpus" fuzz/corpus 2>&1 | tail -n 2
  echo "fuzz: $name ran ${seconds}s; ${#regressions[@]} regression inputs replayed"
done
