#!/usr/bin/env bash
# zamiatek-cli clean from the outside: a dry run deletes nothing; a clean backs
# every file up, deletes it and logs it with the lifetime statistics, which it
# stores; without a backup folder, or with a log folder that takes no file,
# nothing goes; the path ignore list, symbolic links and files over the size
# limit are left alone; a failed or interrupted backup leaves no archive and
# no temporary file; an interrupted deletion still logs what it deleted; a
# progress line only on a terminal.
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
mkdir -p "$XDG_CONFIG_HOME/Tarvisoft"
printf '[Skanowan]\nBAKKatalog=\n' > "$XDG_CONFIG_HOME/Tarvisoft/Zamiatek.ini"
while IFS='|' read -r name option message; do
  run "$cli" clean "$tree" --masks "$work/masks.dat" --yes --log-folder "$work" $option
  check "$name: exit code" 1 "$status"
  check "$name: says why" 1 "$(grep -c "$message" <<<"$err")"
  check "$name: nothing deleted" "$before" "$(all_files)"
done <<EOF
no backup folder set||no backup folder is set
backup folder missing|--backup-folder $work/brak|the backup folder does not exist
EOF

# On a fresh account the settings are seeded as at any program's first start:
# the backup goes into the user's data folder and the clean goes ahead.
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
run "$cli" clean "$tree" --masks "$work/masks.dat" --yes
check "fresh account: exit code" 0 "$status"
check "fresh account: the archive is in the seeded folder" 1 \
  "$(ls "$XDG_DATA_HOME"/Zamiatek/Kopie/zmkbackup_*.zmb 2>/dev/null | wc -l)"
check "fresh account: deleted" "deleted 5 of 5 files, $junk_bytes bytes" "$(sed -n 2p <<<"$out")"
make_tree

# Usage errors.
for arguments in "--dry-run --yes" "--yes --backup-folder" "--bogus" "--mode nosuchmode"; do
  "$cli" clean "$tree" --masks "$work/masks.dat" $arguments >/dev/null 2>&1
  check "usage error: $arguments" 2 $?
done

# The clean: the stored folders take the archive and the log; the statistics
# of earlier runs are in the store.
mkdir -p "$work/kopie" "$work/raporty" "$XDG_CONFIG_HOME/Tarvisoft"
settings=$XDG_CONFIG_HOME/Tarvisoft/Zamiatek.ini
printf '[Skanowan]\nBAKKatalog=%s/\nLOGKatalog=%s/\nLiczba=4\nSkasowano=2047983\n[Usunieto]\nListBox=7\n' \
  "$work/kopie" "$work/raporty" > "$settings"
cp -a "$tree" "$work/original"
run "$cli" clean "$tree" --masks "$work/masks.dat" --yes
check "clean exit code" 0 "$status"
archive=$(ls "$work/kopie"/zmkbackup_*.zmb)
log=$(ls "$work/raporty"/zamiatek-log\ *.zmk)
check "clean says where the archive went" "backup archive: $archive" "$(sed -n 1p <<<"$out")"
check "clean counts what it deleted" "deleted 5 of 5 files, $junk_bytes bytes" "$(sed -n 2p <<<"$out")"
check "clean says where the log went" "cleaning log: $work/raporty/$(basename "$log")" "$(sed -n 3p <<<"$out")"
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

# The lifetime figures: what the store held, with this clean's scan and its
# five files and 17 bytes added; the store keeps the new totals.
while read -r line; do
  check "the log says: $line" 1 "$(grep -c -E "^$line\$" <<<"$log_text")"
done <<'LINES'
Usunięto wszystkich plików: 12
Wszystkich skanowań:        5
Usunięto wszystkich bajtów: 2048000
Rozmiar wszystkich plików:  2000 kB, 2[,.]00 MB
Ostatnio skanowano:         [0-9].+
LINES
stored() { sed -n "s/^$1=//p" "$settings" | tr -d '\r'; }
check "the store counts the files" 12 "$(stored ListBox)"
check "the store counts the scan" 5 "$(stored Liczba)"
check "the store adds the bytes" 2048000 "$(stored Skasowano)"
check "the store's size text" 1 "$(stored SkasowanoMB | grep -c -E '^2000 kB, 2[,.]00 MB$')"
check "the store's last scan" 1 "$(stored Data | grep -c -E '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]')"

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
rm -f "$program/Filtry/filtr_ignoralplik.dat"

# log_text FILE: the log as UTF-8 lines without CR (it is in the system code page).
log_text() { { iconv -f UTF-8 -t UTF-8 "$1" 2>/dev/null || iconv -f WINDOWS-1250 -t UTF-8 "$1"; } | tr -d '\r'; }
ignore_list=$program/Filtry/filtr_ignoralplik.dat

# The size limit of the settings, as the window's scan applies it: on unless
# switched off, 2570000 bytes unless set. A file over it is named and stays,
# and a clean puts it on the path ignore list; a file of exactly the limit,
# --no-size-limit or the rule switched off let it go.
sized=$work/sized
mkdir -p "$work/logi"
while IFS='|' read -r name stored option size limit; do
  rm -rf "$sized" && mkdir -p "$sized"
  truncate -s "$size" "$sized/big.tmp"
  printf 'small' > "$sized/small.tmp"
  : > "$ignore_list"
  printf '%b' "$stored" > "$settings"
  run "$cli" clean "$sized" --masks "$work/masks.dat" --yes --no-backup --log-folder "$work/logi" $option
  check "$name: exit code" 0 "$status"
  check "$name: the small file goes" no "$([ -e "$sized/small.tmp" ] && echo yes || echo no)"
  log=$(sed -n 's/^cleaning log: //p' <<<"$out")
  if [ -n "$limit" ]; then
    check "$name: the large file stays" yes "$([ -e "$sized/big.tmp" ] && echo yes || echo no)"
    check "$name: and is named" \
      "zamiatek-cli clean: left alone (larger than the size limit, $limit bytes; on the path ignore list now): $sized/big.tmp" "$err"
    check "$name: on the path ignore list" "$sized/big.tmp" "$(tr -d '\r' <"$ignore_list")"
    check "$name: the log counts it as suspicious" 1 "$(log_text "$log" | grep -c '^Podejrzanych:        1 plików$')"
  else
    check "$name: the large file goes" no "$([ -e "$sized/big.tmp" ] && echo yes || echo no)"
    check "$name: nothing named" "" "$err"
    check "$name: the path ignore list stays empty" 0 "$(wc -c <"$ignore_list")"
  fi
done <<EOF
the window's default||   |3000000|2570000
a file of exactly the limit|[Skanowan]\nRozmiarIgnoral=100\n|   |100|
one byte over the limit|[Skanowan]\nRozmiarIgnoral=100\n|   |101|100
--no-size-limit||--no-size-limit|3000000|
the rule switched off|[Ustawienia]\nIgnorowanie=0\n|   |3000000|
EOF
# A dry run says so too, and changes no list.
truncate -s 3000000 "$sized/big.tmp"
: > "$ignore_list" && : > "$settings"
run "$cli" clean "$sized" --masks "$work/masks.dat"
check "dry run: the large file is not listed" "would delete 0 files, 0 bytes" "$out"
check "dry run: it is named" \
  "zamiatek-cli clean: left alone (larger than the size limit, 2570000 bytes): $sized/big.tmp" "$err"
check "dry run: the path ignore list stays empty" 0 "$(wc -c <"$ignore_list")"

# A log folder that takes no file stops the clean before anything is backed
# up or deleted. Root writes into any folder, so as root the clean runs as
# nobody, who could delete the tree's files but not write the log.
make_tree
before=$(all_files)
mkdir -p "$work/tylko-odczyt" "$work/kopie-ro"
chmod 555 "$work/tylko-odczyt"
chmod 777 "$work/kopie-ro"
as_nobody=()
if [ "$(id -u)" -eq 0 ]; then
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chmod 755 "$work"
  chmod -R a+rwX "$tree"
fi
run "${as_nobody[@]}" "$cli" clean "$tree" --masks "$work/masks.dat" --yes \
  --backup-folder "$work/kopie-ro" --log-folder "$work/tylko-odczyt"
check "read-only log folder: exit code" 1 "$status"
check "read-only log folder: says why" 1 "$(grep -c 'cannot write the cleaning log .*: nothing was deleted$' <<<"$err")"
check "read-only log folder: nothing deleted" "$before" "$(all_files)"
check "read-only log folder: nothing backed up" "" "$(ls "$work/kopie-ro")"

# A backup that fails (here the archive meets a file size limit, as it would
# a full disk) is removed with its temporary file; nothing is deleted and no
# log stays.
make_tree
head -c 300000 /dev/urandom > "$tree/losowe.tmp"
before=$(all_files)
mkdir -p "$work/tmp-failed" "$work/kopie-failed" "$work/logi-failed"
run env TMPDIR="$work/tmp-failed" bash -c 'trap "" XFSZ; ulimit -f 100; exec "$@"' - \
  "$cli" clean "$tree" --masks "$work/masks.dat" --yes --backup-folder "$work/kopie-failed" \
  --log-folder "$work/logi-failed"
check "failed backup: exit code" 1 "$status"
check "failed backup: says it removed the archive" 1 \
  "$(grep -c "removed the failed backup's archive $work/kopie-failed/zmkbackup_.*\.zmb$" <<<"$err")"
check "failed backup: no archive stays" "" "$(ls "$work/kopie-failed")"
check "failed backup: no temporary file stays" "" "$(ls "$work/tmp-failed")"
check "failed backup: no log stays" "" "$(ls "$work/logi-failed")"
check "failed backup: nothing deleted" "$before" "$(all_files)"

# A background job of a script ignores SIGINT unless job control is on.
set -m
# wait_for PID GLOB: until a file matches GLOB, or the process has ended.
wait_for() { while kill -0 "$1" 2>/dev/null; do compgen -G "$2" >/dev/null && return 0; done; return 1; }

# Ctrl+C or SIGTERM during the backup cancels it: its archive and its
# temporary file go, nothing is deleted. The files compress slowly enough at
# the best compression that the signal comes while they are packed.
slow=$work/wolno
mkdir -p "$slow"
head -c 36000000 /dev/urandom | base64 -w 76 | split -b 2000000 -a 3 - "$slow/part"
for file in "$slow"/part*; do mv "$file" "$file.tmp"; done
before=$(find "$slow" -type f -printf '%p %s\n' | sort)
printf '[Ustawienia]\nKompresja=2\n' > "$settings"
for signal in INT TERM; do
  rm -rf "$work/tmp-$signal" "$work/kopie-$signal" "$work/logi-$signal"
  mkdir -p "$work/tmp-$signal" "$work/kopie-$signal" "$work/logi-$signal"
  TMPDIR="$work/tmp-$signal" "$cli" clean "$slow" --masks "$work/masks.dat" --yes \
    --backup-folder "$work/kopie-$signal" --log-folder "$work/logi-$signal" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_for $pid "$work/kopie-$signal/zmkbackup_*"
  kill -s $signal $pid
  wait $pid
  check "SIG$signal during the backup: exit code" 130 $?
  check "SIG$signal during the backup: says so" 1 \
    "$(grep -c 'interrupted during the backup: nothing was deleted' "$work/err")"
  check "SIG$signal during the backup: no archive stays" "" "$(ls "$work/kopie-$signal")"
  check "SIG$signal during the backup: no temporary file stays" "" "$(ls "$work/tmp-$signal")"
  check "SIG$signal during the backup: no log stays" "" "$(ls "$work/logi-$signal")"
  check "SIG$signal during the backup: nothing deleted" "$before" "$(find "$slow" -type f -printf '%p %s\n' | sort)"
done
rm -rf "$slow"

# Ctrl+C during the deletions stops after the file at hand; the log names
# exactly the files deleted, and the store counts them.
many=$work/wiele
mkdir -p "$many" "$work/logi-int"
(cd "$many" && seq 1 5000 | sed 's/$/.tmp/' | xargs touch)
all_many=$(find "$many" -type f | sort)
: > "$settings"
"$cli" clean "$many" --masks "$work/masks.dat" --yes --no-backup --log-folder "$work/logi-int" \
  >"$work/out" 2>"$work/err" &
pid=$!
wait_for $pid "$work/logi-int/zamiatek-log *"
kill -INT $pid
wait $pid
check "SIGINT during the deletions: exit code" 130 $?
deleted=$(comm -23 <(cat <<<"$all_many") <(find "$many" -type f | sort))
count=$(grep -c . <<<"$deleted")
check "SIGINT during the deletions: stops before the end" yes "$([ "$count" -lt 5000 ] && echo yes)"
check "SIGINT during the deletions: counts what it deleted" "deleted $count of 5000 files, 0 bytes" \
  "$(sed -n 1p "$work/out")"
log=$(ls "$work/logi-int"/zamiatek-log\ *.zmk)
check "SIGINT during the deletions: the log names the deleted files" \
  "$(sed 's/^/Lokalizacja: /' <<<"$deleted" | grep -v '^Lokalizacja: $' | sort)" \
  "$(log_text "$log" | grep '^Lokalizacja: ' | sort)"
check "SIGINT during the deletions: the store counts them" "$count" "$(stored ListBox)"
set +m

if [ $failures -ne 0 ]; then echo "$failures check(s) failed"; exit 1; fi
echo "clean command: all checks passed"
