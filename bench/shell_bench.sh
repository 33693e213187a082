#!/usr/bin/env bash
# The desktop shell against a floor: the real program (release build) and a
# minimal Qt program with the same widgets and labels and nothing else
# (bench/shell_bench_floor.cpp), run alternately, each run watched by
# bench/shell_bench_watch.cpp. Prints, per program, the median and range of:
# time from process start to the main window's first expose and to its first
# complete frame, time from a close request to process exit, peak and steady
# RSS, threads, and CPU time and wake-ups over an idle spell, and each
# program's median start-up, memory and exit beside the floor's. Figures
# only; nothing is asserted. Further programs given as NAME=PATH (another
# build of Vantrel, say, before and after a change) join the rotation, so
# all are measured under the same conditions. The first rounds only warm the
# caches and are left out of the figures.
# CLOSE_BY=escape or CLOSE_BY=quit closes each Vantrel by the Escape key or
# the menu item 退出 instead of the close button (bench/shell_bench_watch.cpp);
# the floor, which has neither, is always closed by its close button.
#   [CLOSE_BY=button|escape|quit] [WARMUP_RUNS=n] scripts/with-test-env.sh bench/shell_bench.sh [runs] [idle-seconds] [build-dir] [NAME=PATH...]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
idle=${2:-10}
build=${3:-build/ui-release}
shift $(($# < 3 ? $# : 3))
warmup=${WARMUP_RUNS:-2}
[[ -n "${DISPLAY:-}" ]] || { echo "needs a display: run under scripts/with-test-env.sh" >&2; exit 1; }

if [[ ! -x "$build/ui/vantrel" ]]; then
  cmake --preset release -B "$build" -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j2 --target vantrel >/dev/null
fi
tools="$build/bench-shell"
mkdir -p "$tools"
if [[ ! -x "$tools/watch" || bench/shell_bench_watch.cpp -nt "$tools/watch" ]]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 bench/shell_bench_watch.cpp -o "$tools/watch" $(pkg-config --libs x11 xtst)
fi
if [[ ! -x "$tools/floor" || bench/shell_bench_floor.cpp -nt "$tools/floor" ]]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -fPIC -I. $(pkg-config --cflags Qt6Widgets) bench/shell_bench_floor.cpp \
    ui/layout/layout_table.cpp -o "$tools/floor" $(pkg-config --libs Qt6Widgets)
fi

declare -A binaries=([vantrel]="$build/ui/vantrel" [floor]="$tools/floor")
programs=(vantrel)
for extra in "$@"; do
  binaries[${extra%%=*}]=${extra#*=}
  programs+=("${extra%%=*}")
done
programs+=(floor)

results=$(mktemp)
trap 'rm -f "$results"' EXIT
echo "$warmup warm-up and $runs measured alternating runs of each, ${idle}s idle per run"
for ((i = 1 - warmup; i <= runs; i++)); do
  for program in "${programs[@]}"; do
    close_by=${CLOSE_BY:-button}
    [[ $program == floor ]] && close_by=button
    line=$(CLOSE_BY=$close_by "$tools/watch" Vantrel "$idle" "${binaries[$program]}")
    printf '%-8s run %d: %s\n' "$program" "$i" "$line"
    # A program its close request did not close (ended after ten seconds)
    # would count ten seconds as its exit: left out of the figures.
    if [[ $line == *exit_code=-1* ]]; then
      echo "  (not closed by its close request: left out)"
    elif ((i >= 1)); then
      echo "$program $line" >>"$results"
    fi
  done
done

median() {
  grep "^$1 " "$results" | tr ' ' '\n' | sed -n "s/^$2=//p" | sort -g |
    awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                              printf "%.1f [%.1f-%.1f]", m, v[1], v[NR] }'
}

echo
row=$(printf '%-16s' "median [min-max]")
for program in "${programs[@]}"; do row+=$(printf ' %22s' "$program"); done
echo "$row"
for field in exposed_ms frame_ms exit_ms peak_rss_mib steady_rss_mib threads idle_cpu_ms idle_wakeups; do
  row=$(printf '%-16s' "$field")
  for program in "${programs[@]}"; do row+=$(printf ' %22s' "$(median "$program" "$field")"); done
  echo "$row"
done

# Against the floor: start-up as a ratio, memory and exit as a difference.
echo
floorFrame=$(median floor frame_ms | cut -d' ' -f1)
floorRss=$(median floor steady_rss_mib | cut -d' ' -f1)
floorExit=$(median floor exit_ms | cut -d' ' -f1)
for program in "${programs[@]}"; do
  [[ $program == floor ]] && continue
  awk -v p="$program" -v f="$(median "$program" frame_ms | cut -d' ' -f1)" -v ff="$floorFrame" \
    -v r="$(median "$program" steady_rss_mib | cut -d' ' -f1)" -v fr="$floorRss" \
    -v e="$(median "$program" exit_ms | cut -d' ' -f1)" -v fe="$floorExit" \
    'BEGIN { printf "%-8s first frame %.2f x the floor, steady RSS floor %+.1f MiB, exit floor %+.1f ms\n",
                    p, f / ff, r - fr, e - fe }'
done
