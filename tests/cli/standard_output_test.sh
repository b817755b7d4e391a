#!/usr/bin/env bash
# Every command of zamiatek-cli fails with exit code 1 and says so on
# standard error when its standard output cannot be written (/dev/full): a
# script must not take lost output for success.
set -u
cli=${1:?usage: standard_output_test.sh ZAMIATEK_CLI}
work=$(mktemp -d /tmp/zmk-cli-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$work/tree" "$work/logs"
failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"
    failures=$((failures + 1))
  fi
}
if [ ! -w /dev/full ]; then echo "note: no /dev/full, skipped"; exit 0; fi

# A program folder of its own: clean may add to the path ignore list there.
program=$work/program
mkdir -p "$program"
ln "$cli" "$program/zamiatek-cli" 2>/dev/null || cp "$cli" "$program/zamiatek-cli"
cp -R "$(dirname "$cli")/Filtry" "$program/Filtry"
cli=$program/zamiatek-cli
printf '*.tmp\r\n' > "$work/masks.dat"
printf 'junk' > "$work/tree/a.tmp"
"$cli" archive create "$work/a.zmb" "$work/tree/a.tmp" >/dev/null 2>&1

# Each line: what the command is given; each writes to standard output.
while read -r arguments; do
  eval "set -- $arguments"
  "$cli" "$@" >/dev/full 2>"$work/err"
  check "$arguments: exit code" 1 $?
  check "$arguments: says why" 1 "$(grep -c '^zamiatek-cli: cannot write to standard output' "$work/err")"
done <<EOF
--help
scan "$work/tree" --masks "$work/masks.dat"
scan --help
clean "$work/tree" --masks "$work/masks.dat"
archive test "$work/a.zmb"
archive info "$work/a.zmb"
archive --help
clean "$work/tree" --masks "$work/masks.dat" --yes --no-backup --log-folder "$work/logs"
EOF
# The clean did its work all the same: what it prints is only the account.
check "the clean deleted the file" no "$([ -e "$work/tree/a.tmp" ] && echo yes || echo no)"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "standard output: all checks passed"
