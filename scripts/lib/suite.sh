# shellcheck shell=bash
# What every suite of scripts/suites/ shares: counting its checks and the
# closing line "N passed, N failed" that scripts/test.sh and CI read.
# A suite sources this and defines finish_suite (its own clean-up) if it
# needs one, then calls finish at its end or when it cannot go on.

passed=0
failed=0
pass() {
  echo "PASS: $*"
  passed=$((passed + 1))
}
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}
check() {  # check NAME EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then pass "$1"; else fail "$1: expected '$2', got '$3'"; fi
}
finish() {
  [[ -n "${app_pid:-}" ]] && kill "$app_pid" 2>/dev/null
  declare -F finish_suite >/dev/null && finish_suite
  echo "$passed passed, $failed failed"
  [[ $failed -eq 0 ]]
  exit
}
