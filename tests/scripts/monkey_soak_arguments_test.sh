#!/usr/bin/env bash
# scripts/monkey-soak takes only plain numbers: a first seed such as 'a[$(touch FILE)]' used to
# run the command inside bash arithmetic. Usage: monkey_soak_arguments_test.sh MONKEY_SOAK BUILD_DIR
set -uo pipefail
soak=$1 build=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/sp-soak-args.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
for args in "100 a[\$(touch $work/ran)]" "100 1+1" "1e3 1" "100 1 0" "100 -1"; do
  # shellcheck disable=SC2086 # each case is split into its arguments on purpose
  set -- $args
  "$soak" "$build" "$@" > "$work/out" 2>&1
  status=$?
  if [ "$status" != 2 ] || [ -e "$work/ran" ] || ! grep -q '^monkey-soak: ' "$work/out"; then
    echo "FAILED: monkey-soak $args: status $status, $(cat "$work/out" | head -3)"
    failed=1
  fi
done
"$soak" "$build" 10 1 1 > "$work/out" 2>&1 || { echo "FAILED: a sound run: $(tail -3 "$work/out")"; failed=1; }
[ "$failed" = 0 ] && echo "monkey-soak arguments: 6 passed, 0 failed"
exit "$failed"
