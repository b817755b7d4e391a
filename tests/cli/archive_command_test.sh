#!/usr/bin/env bash
# zamiatek-cli archive from the outside: one escaped line per stored file in
# list; exit codes and messages that say what was passed over.
set -u
cli=${1:?usage: archive_list_test.sh ZAMIATEK_CLI}
work=$(mktemp -d /tmp/zmk-cli-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data TZ=UTC
failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"
    failures=$((failures + 1))
  fi
}

# The ID list ends a name at its last TAB, so a TAB inside a name is kept;
# printed raw it would add a field, and a backslash would read as an escape.
mkdir -p "$work/tree"
printf 'abc' > "$work/tree/tab"$'\t''0.tmp'
printf '12' > "$work/tree/back\\slash.tmp"
printf '' > "$work/tree/plain.tmp"
# A line break in a name is written into the ID list as "\n"; it must never start a line.
printf 'abcd' > "$work/tree/x.tmp"$'\t''0'$'\n''important.tmp'
touch -d '2024-05-06 07:08:10' "$work/tree/"*
"$cli" archive create "$work/a.zmk" "$work/tree/*.tmp" --id-list >/dev/null
check "create" 0 $?

out=$("$cli" archive list "$work/a.zmk" | sort)
check "list escapes names" "$(printf '2024-05-06 07:08:10  %12s  %s\n' \
  3 "$work/tree/tab\\t0.tmp" 2 "$work/tree/back\\\\slash.tmp" 0 "$work/tree/plain.tmp" \
  4 "$work/tree/x.tmp\\t0\\\\nimportant.tmp" | sort)" "$out"

# run CMD...: sets status, out (standard output) and err (standard error).
run() {
  "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# Linux files have no archive attribute: an incremental backup would store nothing.
run "$cli" archive create "$work/b.zmb" "$work/tree/*.tmp" --incremental
check "--incremental is refused" 2 "$status"
check "--incremental says why" 1 "$(grep -c 'Linux files have no such attribute' <<<"$err")"

# A named file that is missing is a failure, named; the rest is stored.
run "$cli" archive create "$work/b.zmb" "$work/tree/plain.tmp" "$work/tree/brak.tmp"
check "a missing named file fails the backup" 1 "$status"
check "the missing file is named" "zamiatek-cli archive: not stored: $work/tree/brak.tmp: no such file, or it cannot be reached" "$err"
check "the rest is stored" "stored 1 of 1 files, 0 bytes, 1 not stored" "$out"

# An archive made without an ID list says so instead of listing nothing.
run "$cli" archive list "$work/b.zmb"
check "a list without an ID list prints no line" "0 " "$status $out"
check "a list without an ID list says why" "zamiatek-cli archive: $work/b.zmb has no list of its files (it was made without --id-list); 'archive info' gives their count and size" "$err"

# A restore that cannot put files where they belong says so and fails.
printf 'plik' > "$work/cel.txt"
run "$cli" archive restore "$work/b.zmb" --to "$work/cel.txt"
check "a target folder that is a file fails the restore" 1 "$status"
check "the file not restored is named" "zamiatek-cli archive: not restored: $work/cel.txt/plain.tmp: a file stands where a folder of the path goes" "$err"
check "nothing counts as restored" "restored 0 of 1 files, 0 bytes, 1 not restored" "$out"

# A link in the way is left alone and the restore fails.
mkdir -p "$work/cel" "$work/poza"
printf 'nie ruszac' > "$work/poza/plain.tmp"
ln -s "$work/poza/plain.tmp" "$work/cel/plain.tmp"
run "$cli" archive restore "$work/b.zmb" --to "$work/cel"
check "a link in the way fails the restore" 1 "$status"
check "the file behind the link is untouched" "nie ruszac" "$(cat "$work/poza/plain.tmp")"
check "the link stays" "$work/poza/plain.tmp" "$(readlink "$work/cel/plain.tmp")"

# info and list of an archive that is not there say so and fail.
for action in info list; do
  run "$cli" archive $action "$work/brak.zmb"
  check "$action of a missing archive fails" "1 zamiatek-cli archive: cannot read $work/brak.zmb: no such file" "$status $err"
  run "$cli" archive $action "$work/cel"
  check "$action of a folder fails" "1 zamiatek-cli archive: cannot read $work/cel: it is a folder" "$status $err"
done

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "archive: all checks passed"
