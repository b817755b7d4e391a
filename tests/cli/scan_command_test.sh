#!/usr/bin/env bash
# zamiatek-cli scan from the outside: output, formats, exit codes.
set -u
cli=${1:?usage: scan_command_test.sh ZAMIATEK_CLI}
work=$(mktemp -d /tmp/zmk-cli-test.XXXXXX)
chmod 755 "$work"
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"
    failures=$((failures + 1))
  fi
}

mkdir -p "$work/tree/sub dir/głęboki" "$work/tree/zamknięty"
printf 'abc' > "$work/tree/a.tmp"
printf '' > "$work/tree/notes.txt"
printf '12345' > "$work/tree/sub dir/B.TMP"
printf '' > "$work/tree/sub dir/głęboki/c.bak"
printf '' > "$work/tree/zamknięty/secret.tmp"
printf '*.tmp\r\n*.bak\r\n' > "$work/masks.dat"
printf 'b.*\r\n' > "$work/exclude.dat"

all_matches=$(printf '%s\t3\n%s\t5\n%s\t0\n%s\t0' "$work/tree/a.tmp" "$work/tree/sub dir/B.TMP" "$work/tree/sub dir/głęboki/c.bak" "$work/tree/zamknięty/secret.tmp" | sort)
out=$("$cli" scan "$work/tree" --masks "$work/masks.dat" --format tsv | sort)
check "tsv lists every match with its size" "$all_matches" "$out"

# Blanks around a mask are dropped; a line of blanks only adds no mask.
printf '  *.tmp \r\n\t*.bak\t\r\n \t \r\n' > "$work/padded-masks.dat"
out=$("$cli" scan "$work/tree" --masks "$work/padded-masks.dat" --format tsv | sort)
check "blank-padded masks" "$all_matches" "$out"

# A name with a TAB and a line break would forge a line: every path is one
# escaped line, in both formats, and a backslash is doubled.
mkdir -p "$work/odd"
printf 'abc' > "$work/odd/x.tmp"$'\t''0'$'\n''important.tmp'
printf '12' > "$work/odd/back\\slash.tmp"
forged="$work/odd/x.tmp\\t0\\nimportant.tmp" backslash="$work/odd/back\\\\slash.tmp"
out=$("$cli" scan "$work/odd" --masks "$work/masks.dat" --format tsv | sort)
check "tsv escapes names" "$(printf '%s\t%s\n' "$backslash" 2 "$forged" 3 | sort)" "$out"
out=$("$cli" scan "$work/odd" --masks "$work/masks.dat" | sort)
check "text format escapes names" "$(printf '%12d  %s\n' 2 "$backslash" 3 "$forged" | sort)" "$out"

out=$("$cli" scan "$work/tree" --masks "$work/masks.dat" --exclude "$work/exclude.dat" --no-subfolders)
check "text format, no sub-folders" "$(printf '%12d  %s' 3 "$work/tree/a.tmp")" "$out"

# An exclusion list adds to the stored type-ignore list, which still keeps
# out what it names (the shipped list keeps backup archives, *.zmb).
mkdir -p "$work/stored"
for name in a.tmp b.tmp kopia.zmb; do printf '' > "$work/stored/$name"; done
printf '*.tmp\r\n*.zmb\r\n' > "$work/masks-zmb.dat"
out=$("$cli" scan "$work/stored" --masks "$work/masks-zmb.dat" --exclude "$work/exclude.dat" --format tsv)
check "an exclusion list adds to the stored one" "$(printf '%s\t0' "$work/stored/a.tmp")" "$out"

# An exclusion list reads as the cleaner writes it and as older versions did:
# Windows-1250, UTF-8, or a byte-order mark and the bytes as they stand, which
# is how a list holding a name that is not UTF-8 is written.
mkdir -p "$work/names"
for name in 'zażółć.tmp' x$'\377''.tmp' 'inny.tmp'; do printf '' > "$work/names/$name"; done
printf 'za\277\363\263\346.tmp\r\nx*\r\n' > "$work/exclude-1250.dat"
printf 'zażółć.tmp\r\nx*\r\n' > "$work/exclude-utf8.dat"
printf '\357\273\277zażółć.tmp\r\nx\377.tmp\r\n' > "$work/exclude-marked.dat"
for form in 1250 utf8 marked; do
  out=$("$cli" scan "$work/names" --masks "$work/masks.dat" --exclude "$work/exclude-$form.dat" --format tsv)
  check "exclusion list in the $form form" "$(printf '%s\t0' "$work/names/inny.tmp")" "$out"
done

"$cli" scan "$work/missing" --masks "$work/masks.dat" >/dev/null 2>&1; check "missing root" 2 $?
"$cli" scan "$work/tree" --masks "$work/none.dat" >/dev/null 2>&1; check "missing mask list" 2 $?
"$cli" scan "$work/tree" --mode nosuchmode >/dev/null 2>&1; check "unknown mode" 2 $?
"$cli" scan --help | grep -q 'usage: zamiatek-cli scan'; check "help" 0 $?

# An unreadable folder: the walk goes on, exit code 1, the folder on standard error.
# Root reads everything, so the walk runs as the unprivileged "nobody" user,
# from a copy of the program (and the database beside it) in the test's own
# folder: the checkout may lie where nobody else may enter.
chmod 000 "$work/tree/zamknięty"
run_unprivileged=()
unprivileged_cli=$cli
if [ "$(id -u)" -eq 0 ]; then
  run_unprivileged=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  cp -r "$(dirname "$cli")" "$work/bin"
  chmod -R a+rX "$work/bin"
  unprivileged_cli=$work/bin/$(basename "$cli")
fi
err=$("${run_unprivileged[@]}" env HOME="$work" "$unprivileged_cli" scan "$work/tree" --masks "$work/masks.dat" --format tsv 2>&1 >"$work/out.txt")
check "unreadable folder exit code" 1 $?
check "unreadable folder named" "zamiatek-cli scan: cannot read folder: $work/tree/zamknięty" "$err"
check "the rest is still found" 3 "$(wc -l < "$work/out.txt")"

# A scan outside the home folder reads the package records beside the walk; one
# that finds nothing ends before they are read, and must end cleanly all the same.
mkdir -p "$work/empty"
for attempt in 1 2 3; do
  HOME=$work/home "$cli" scan "$work/empty" --masks "$work/masks.dat" >/dev/null 2>&1
  check "an empty scan outside the home folder ends cleanly ($attempt)" 0 $?
done

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "scan command: all checks passed"
