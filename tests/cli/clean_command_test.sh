#!/usr/bin/env bash
# zamiatek-cli clean from the outside: a dry run deletes nothing; a clean backs
# every file up, deletes it and logs it; without a backup folder nothing goes;
# the path ignore list and symbolic links are left alone; a progress line only
# on a terminal.
set -u
cli=${1:?usage: clean_command_test.sh ZAMIATEK_CLI}
work=$(mktemp -d /tmp/zmk-cli-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)  # the paths the clean prints are free of links
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache TZ=UTC
mkdir -p "$HOME"
failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"
    failures=$((failures + 1))
  fi
}
# run CMD...: sets status, out (standard output) and err (standard error).
run() {
  "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# The path ignore list lives beside the filter database in the program folder:
# the program runs from a private program folder, so the build's stays untouched.
program=$work/program
mkdir -p "$program"
ln "$cli" "$program/zamiatek-cli" 2>/dev/null || cp "$cli" "$program/zamiatek-cli"
cp -R "$(dirname "$cli")/Filtry" "$program/Filtry"
cli=$program/zamiatek-cli
printf '*.tmp\r\n*.bak\r\ns\r\n' > "$work/masks.dat"

# The tree: junk in sub-folders, a name with a TAB, a file "s" in a folder whose
# name ends with a blank (a path ending in " /s" is how a backup asks for
# sub-folders), a file on the path ignore list, a link named like junk whose
# target lies outside, and a file no mask takes.
tree=$work/tree
make_tree() {
  rm -rf "$tree" "$work/target.txt"
  mkdir -p "$tree/sub dir/głęboki" "$tree/odd "
  printf 'alpha' > "$tree/a.tmp"
  printf 'keep me' > "$tree/keep.txt"
  printf '\000\001\377bak' > "$tree/sub dir/b.bak"
  printf '' > "$tree/sub dir/głęboki/c.tmp"
  printf 'tab' > "$tree/tab"$'\t'"name.tmp"
  printf 'ess' > "$tree/odd /s"
  printf 'ignored' > "$tree/sub dir/kept.tmp"
  printf 'link target' > "$work/target.txt"
  ln -s "$work/target.txt" "$tree/link.tmp"
  printf '%s\r\n' "$tree/sub dir/kept.tmp" > "$program/Filtry/filtr_ignoralplik.dat"
}
junk=("$tree/a.tmp" "$tree/sub dir/b.bak" "$tree/sub dir/głęboki/c.tmp" "$tree/tab"$'\t'"name.tmp" "$tree/odd /s")
junk_bytes=17
all_files() { find "$tree" "$work/target.txt" \( -type f -o -type l \) | sort; }

# A dry run lists what would go as scan does, with the total, and deletes nothing.
make_tree
before=$(all_files)
run "$cli" clean "$tree" --masks "$work/masks.dat"
check "dry run exit code" 0 "$status"
expected=$(printf '%12d  %s\n' 5 "$tree/a.tmp" 6 "$tree/sub dir/b.bak" 0 "$tree/sub dir/głęboki/c.tmp" \
  3 "$tree/tab\\tname.tmp" 3 "$tree/odd /s" | sort)
check "dry run lists the junk, escaped" "$expected" "$(head -n -1 <<<"$out" | sort)"
check "dry run ends with the count and the total" "would delete 5 files, $junk_bytes bytes" "$(tail -n 1 <<<"$out")"
check "dry run deletes nothing" "$before" "$(all_files)"
check "the link is named as left alone" "zamiatek-cli clean: left alone (not a regular file): $tree/link.tmp" "$err"

# Without a usable backup folder nothing is deleted.
while IFS='|' read -r name option message; do
  run "$cli" clean "$tree" --masks "$work/masks.dat" --yes --log-folder "$work" $option
  check "$name: exit code" 1 "$status"
  check "$name: says why" 1 "$(grep -c "$message" <<<"$err")"
  check "$name: nothing deleted" "$before" "$(all_files)"
done <<EOF
no backup folder set||no backup folder is set
backup folder missing|--backup-folder $work/brak|the backup folder does not exist
EOF

# Usage errors.
for arguments in "--dry-run --yes" "--yes --backup-folder" "--bogus" "--mode nosuchmode"; do
  "$cli" clean "$tree" --masks "$work/masks.dat" $arguments >/dev/null 2>&1
  check "usage error: $arguments" 2 $?
done

# The clean: the stored folders take the archive and the log.
mkdir -p "$work/kopie" "$work/raporty" "$XDG_CONFIG_HOME/Tarvisoft"
printf '[Skanowan]\nBAKKatalog=%s/\nLOGKatalog=%s/\n' "$work/kopie" "$work/raporty" \
  > "$XDG_CONFIG_HOME/Tarvisoft/Zamiatek.ini"
cp -a "$tree" "$work/original"
run "$cli" clean "$tree" --masks "$work/masks.dat" --yes
check "clean exit code" 0 "$status"
archive=$(ls "$work/kopie"/zmkbackup_*.zmb)
log=$(ls "$work/raporty"/zamiatek-log\ *.zmk)
check "clean says where the archive went" "backup archive: $archive" "$(sed -n 1p <<<"$out")"
check "clean counts what it deleted" "deleted 5 of 5 files, $junk_bytes bytes" "$(sed -n 2p <<<"$out")"
check "clean says where the log went" "cleaning log: $work/raporty//$(basename "$log")" "$(sed -n 3p <<<"$out")"
check "only the link is named on standard error" "zamiatek-cli clean: left alone (not a regular file): $tree/link.tmp" "$err"
for file in "${junk[@]}"; do
  check "deleted: $file" no "$([ -e "$file" ] && echo yes || echo no)"
done
check "the file on the path ignore list stays" "ignored" "$(cat "$tree/sub dir/kept.tmp")"
check "what no mask takes stays" "keep me" "$(cat "$tree/keep.txt")"
check "the link stays" "$work/target.txt" "$(readlink "$tree/link.tmp")"
check "the link's target stays" "link target" "$(cat "$work/target.txt")"

# The log, in UTF-8 (the system's text here) with CR LF, names every deleted
# file and only those, escaped as the output escapes them.
iconv -f UTF-8 -t UTF-8 "$log" >/dev/null 2>&1
check "the log is UTF-8" 0 $?
check "every log line ends with CR LF" "$(wc -l <"$log")" "$(grep -c $'\r$' "$log")"
log_text=$(tr -d '\r' <"$log")
check "the log names the deleted files" "$(printf 'Lokalizacja: %s\n' "${junk[@]}" | sed 's/\t/\\t/g' | sort)" \
  "$(grep '^Lokalizacja: ' <<<"$log_text" | sort)"
check "the log counts them" 1 "$(grep -c '^Skasowano teraz:     5 plików,' <<<"$log_text")"
check "the log counts the ignored file" 1 "$(grep -c '^Zignorowano:         1 plików$' <<<"$log_text")"

# The archive puts every file back as it was.
run "$cli" archive restore "$archive"
check "restore exit code" 0 "$status"
for file in "${junk[@]}"; do
  cmp -s "$file" "$work/original/${file#"$tree/"}"
  check "restored byte for byte: $file" 0 $?
done

# --no-backup with an explicit log folder; nothing left to clean the second time.
mkdir -p "$work/logi"
run "$cli" clean "$tree" --masks "$work/masks.dat" --yes --no-backup --log-folder "$work/logi"
check "no-backup clean exit code" 0 "$status"
check "no-backup clean writes no archive" 1 "$(ls "$work/kopie" | wc -l)"
check "no-backup clean deletes" "deleted 5 of 5 files, $junk_bytes bytes" "$(sed -n 1p <<<"$out")"
check "no-backup clean logs" 1 "$(ls "$work/logi"/zamiatek-log\ *.zmk | wc -l)"
run "$cli" clean "$tree" --masks "$work/masks.dat" --yes --no-backup --log-folder "$work/logi"
check "nothing left to clean" "nothing to clean" "$out"

# A progress line goes to a terminal only. Redirected, standard error holds
# messages and nothing else.
progress_free() {  # progress_free ARGUMENTS...
  run "$cli" "$@"
  check "no progress text off a terminal: $1 $2" 0 \
    "$(grep -c -e $'\r' -e 'scanning:' -e 'deleting:' -e 'backing up:' -e '%, ' <<<"$err")"
}
make_tree
progress_free scan "$tree" --masks "$work/masks.dat"
progress_free archive create "$work/p.zmb" "$tree/a.tmp"
progress_free clean "$tree" --masks "$work/masks.dat" --yes
progress_free archive restore "$work/p.zmb"
if command -v script >/dev/null 2>&1; then
  make_tree
  script -q -e -c "'$cli' clean '$tree' --masks '$work/masks.dat' --yes --no-backup --log-folder '$work/logi'" \
    /dev/null >"$work/tty" </dev/null
  grep -q $'\rscanning: ' "$work/tty"
  check "a terminal gets a progress line" 0 $?
else
  echo "note: 'script' is missing, the terminal check is skipped"
fi

# Names the window's lists and the log must keep whole: a path ignore list that
# holds a name that is not UTF-8 is written with a byte-order mark and the
# bytes as they stand, and protects every file it names; a name with a line
# break stays one line of the log.
rm -rf "$tree" && mkdir -p "$tree/STÓŁ"
printf 'k' > "$tree/STÓŁ/keep.tmp"
printf 'k' > "$tree/za"$'\277\363\263\346'".tmp"
printf 'go' > "$tree/nowa"$'\n'"linia.tmp"
printf 'go' > "$tree/łódź.tmp"
printf '\357\273\277%s\r\n%s\r\n' "$tree/STÓŁ/keep.tmp" "$tree/za"$'\277\363\263\346'".tmp" \
  > "$program/Filtry/filtr_ignoralplik.dat"
rm -rf "$work/logi" && mkdir -p "$work/logi"
run "$cli" clean "$tree" --masks "$work/masks.dat" --yes --no-backup --log-folder "$work/logi"
check "odd names: exit code" 0 "$status"
check "odd names: only the unlisted files go" "deleted 2 of 2 files, 4 bytes" "$(sed -n 1p <<<"$out")"
check "odd names: the listed files stay" "kk" "$(cat "$tree/STÓŁ/keep.tmp" "$tree/za"$'\277\363\263\346'".tmp")"
log=$(ls "$work/logi"/zamiatek-log\ *.zmk)
iconv -f UTF-8 -t UTF-8 "$log" >/dev/null 2>&1
check "odd names: the log is UTF-8" 0 $?
check "odd names: each deleted file is one line of the log" \
  "$(printf 'Lokalizacja: %s\n' "$tree/nowa\\nlinia.tmp" "$tree/łódź.tmp" | sort)" \
  "$(tr -d '\r' <"$log" | grep '^Lokalizacja: ' | sort)"

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "clean command: all checks passed"
