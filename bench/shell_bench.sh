#!/usr/bin/env bash
# The desktop shell against a floor: the real program (release build) and a
# minimal Qt program with the same widgets and labels and nothing else
# (bench/shell_bench_floor.cpp), run alternately, each run watched by
# bench/shell_bench_watch.cpp. Prints, per program, the median and range of:
# time from process start to the main window's first expose and to its first
# complete frame, time from a close request to process exit, peak and steady
# RSS, threads, and CPU time and wake-ups over an idle spell. Figures only;
# nothing is asserted.
#   scripts/with-test-env.sh bench/shell_bench.sh [runs] [idle-seconds] [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
idle=${2:-10}
build=${3:-build/ui-release}
[[ -n "${DISPLAY:-}" ]] || { echo "needs a display: run under scripts/with-test-env.sh" >&2; exit 1; }

if [[ ! -x "$build/ui/vantrel" ]]; then
  cmake --preset release -B "$build" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j2 --target vantrel >/dev/null
fi
tools="$build/bench-shell"
mkdir -p "$tools"
if [[ ! -x "$tools/watch" || bench/shell_bench_watch.cpp -nt "$tools/watch" ]]; then
  g++ -std=c++20 -O2 bench/shell_bench_watch.cpp -o "$tools/watch" $(pkg-config --libs x11)
fi
if [[ ! -x "$tools/floor" || bench/shell_bench_floor.cpp -nt "$tools/floor" ]]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -fPIC -I. $(pkg-config --cflags Qt6Widgets) bench/shell_bench_floor.cpp \
    ui/layout/layout_table.cpp -o "$tools/floor" $(pkg-config --libs Qt6Widgets)
fi

results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "$runs alternating runs of each, ${idle}s idle per run"
for ((i = 1; i <= runs; i++)); do
  for program in vantrel floor; do
    if [[ $program == vantrel ]]; then binary="$build/ui/vantrel"; else binary="$tools/floor"; fi
    line=$("$tools/watch" Vantrel "$idle" "$binary")
    printf '%-8s run %d: %s\n' "$program" "$i" "$line"
    echo "$program $line" >>"$results"
  done
done

echo
printf '%-16s %22s %22s\n' "median [min-max]" vantrel floor
for field in exposed_ms frame_ms exit_ms peak_rss_mib steady_rss_mib threads idle_cpu_ms idle_wakeups; do
  row=$(printf '%-16s' "$field")
  for program in vantrel floor; do
    cell=$(grep "^$program " "$results" | tr ' ' '\n' | sed -n "s/^$field=//p" | sort -g |
      awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                printf "%.1f [%.1f-%.1f]", m, v[1], v[NR] }')
    row+=$(printf ' %22s' "$cell")
  done
  echo "$row"
done
