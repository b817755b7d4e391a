#!/usr/bin/env bash
# The Windows programs without a window from the outside, under Wine:
# zamiatek-cli.exe (scan, a backup archive made, listed, tested and restored
# byte for byte, a clean that backs up, deletes and logs) and the database
# installer zmk_update.exe. Paths are Windows paths (Z: is the Linux root).
# Runs in the Wine prefix the caller set up (WINEPREFIX). With the Linux
# build's program folder given, archives also travel between the two builds
# and the installer is packed by the Linux zmk_update.
set -u
build=${1:?usage: wine_programs_test.sh WINDOWS_BUILD_FOLDER [LINUX_PROGRAM_FOLDER]}
linux_bin=${2:-}
packer=
[ -n "$linux_bin" ] && [ -x "$linux_bin/zmk_update" ] && packer=$linux_bin/zmk_update
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
wine=/usr/lib/wine/wine64
work=$(mktemp -d /tmp/zmk-wine-cli.XXXXXX)
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)
checks=0
failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  checks=$((checks + 1))
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"; echo "  expected: $(printf %q "$2")"; echo "  actual:   $(printf %q "$3")"
    failures=$((failures + 1))
  fi
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# run ARGS...: runs the program; sets status, out and err (CR LF ends lines on Windows).
run() {
  "$wine" "$program/zamiatek-cli.exe" "$@" >"$work/out" 2>"$work/err"
  status=$?
  out=$(tr -d '\r' <"$work/out")
  err=$(tr -d '\r' <"$work/err")
}

# A private program folder, so that the build's ignore lists stay untouched.
program=$work/program
mkdir -p "$program"
cp "$build/bin/zamiatek-cli.exe" "$program/"
cp -R "$build/bin/Filtry" "$program/Filtry"

tree=$work/tree
mkdir -p "$tree/sub dir/głęboki"
printf 'alpha' > "$tree/a.tmp"
printf 'keep me' > "$tree/keep.txt"
printf '\000\001\377bak' > "$tree/sub dir/b.bak"
printf 'deep' > "$tree/sub dir/głęboki/c.tmp"
printf '*.tmp\r\n*.bak\r\n' > "$work/masks.dat"
wtree=$(windows_path "$tree")

# scan: every match with its size, in Windows paths.
run scan "$wtree" --masks "$(windows_path "$work/masks.dat")" --format tsv
expected=$(printf '%s\t5\n%s\t6\n%s\t4' "$wtree\\a.tmp" "$wtree\\sub dir\\b.bak" "$wtree\\sub dir\\głęboki\\c.tmp" | sort)
check "scan lists every match" "$expected" "$(sort <<<"$out")"
check "scan exit code" 0 "$status"
run scan "$wtree\\missing" --masks "$(windows_path "$work/masks.dat")"
check "scan of a missing folder is refused" 2 "$status"

# archive: create, list, info, test, restore below a folder with the paths kept.
archive=$(windows_path "$work/kopia.zmb")
run archive create "$archive" "$wtree\\*.* /s" --title "Kopia testowa" --id-list
check "archive create exit code" 0 "$status"
run archive info "$archive"
check "archive info names the title" 1 "$(grep -c 'Kopia testowa' <<<"$out")"
run archive list "$archive"
check "archive list has every file" 4 "$(grep -c . <<<"$out")"
run archive test "$archive"
check "archive test exit code" 0 "$status"
mkdir -p "$work/restored"
run archive restore "$archive" --to "$(windows_path "$work/restored")" --full-path
check "archive restore exit code" 0 "$status"
restored=$(find "$work/restored" -type f | wc -l)
check "restore wrote every file" 4 "$restored"
for f in a.tmp keep.txt "sub dir/b.bak" "sub dir/głęboki/c.tmp"; do
  copy=$(find "$work/restored" -type f -path "*/${f}" | head -1)
  if [ -n "$copy" ] && cmp -s "$tree/$f" "$copy"; then same=yes; else same=no; fi
  check "restored $f byte for byte" yes "$same"
done
printf 'not an archive' > "$work/broken.zmb"
run archive test "$(windows_path "$work/broken.zmb")"
check "a damaged archive fails its test" 1 "$status"

# Archives travel: one made here is restored by the Linux build, one made by
# the Linux build is restored here, byte for byte, with their Polish names.
if [ -n "$linux_bin" ] && [ -x "$linux_bin/zamiatek-cli" ]; then
  cross=$work/cross
  for side in "z windows" "z linuxa"; do
    mkdir -p "$cross/$side/żółw/łódź"
    printf 'dane \000\377' >"$cross/$side/żółw/dane.bin"
    printf 'opis' >"$cross/$side/żółw/łódź/opis ważny.txt"
  done
  run archive create "$(windows_path "$work/z_windows.zmb")" "$(windows_path "$cross/z windows")\\*.* /s" --id-list
  check "an archive for Linux is made" 0 "$status"
  linux_cli() { "$linux_bin/zamiatek-cli" "$@" >"$work/out" 2>"$work/err"; status=$?; out=$(cat "$work/out"); }
  linux_cli archive list "$work/z_windows.zmb"
  check "Linux lists the Windows names in its own form" 1 "$(grep -c '  z/.*/z windows/żółw/łódź/opis ważny.txt$' <<<"$out")"
  linux_cli archive restore "$work/z_windows.zmb"
  check "Linux refuses the Windows paths themselves" 1 "$status"
  check "Linux says why" 1 "$(grep -c 'systemie Windows' "$work/err")"
  linux_cli archive restore "$work/z_windows.zmb" --to "$work/na linuksie" --full-path
  check "Linux restores the Windows archive" 0 "$status"
  for f in "żółw/dane.bin" "żółw/łódź/opis ważny.txt"; do
    copy=$(find "$work/na linuksie/z" -type f -path "*/z windows/$f")
    if [ -n "$copy" ] && cmp -s "$cross/z windows/$f" "$copy"; then same=yes; else same=no; fi
    check "Linux restored $f byte for byte below the drive's folder" yes "$same"
  done
  "$linux_bin/zamiatek-cli" archive create "$work/z_linuxa.zmb" "$cross/z linuxa/*.* /s" >/dev/null
  check "an archive for Windows is made" 0 "$?"
  run archive restore "$(windows_path "$work/z_linuxa.zmb")" --to "$(windows_path "$work/na windowsie")" --full-path
  check "Windows restores the Linux archive" 0 "$status"
  for f in "żółw/dane.bin" "żółw/łódź/opis ważny.txt"; do
    cmp -s "$cross/z linuxa/$f" "$work/na windowsie$cross/z linuxa/$f"
    check "Windows restored $f byte for byte" 0 "$?"
  done
  run archive restore "$(windows_path "$work/z_linuxa.zmb")"
  check "Windows refuses the Linux paths themselves" 1 "$status"
fi

# A Polish Windows user's files (the ANSI code page is 1250 here): Polish
# letters in arguments, names the system keeps apart from its devices, dots
# and blanks at the ends of names, names outside code page 1250, and names
# that differ only in letter case. Whatever the scan lists is backed up,
# restored and deleted.
export LC_ALL=pl_PL.UTF-8
pl=$work/Żółw
mkdir -p "$pl/nul" "$pl/com1" "$pl/only." "$pl/sp " "$pl/sam"
names=(aux.tmp nul/in.tmp x.tmp x.tmp. com1/e.tmp only./f.tmp "sp /g.tmp" sam/y.tmp. Ελλάδα.tmp 中文.tmp 🙂.tmp)
for i in "${!names[@]}"; do printf 'plik %s' "$i" >"$pl/${names[$i]}"; done
printf '*.tmp\r\n*.tmp.\r\n' >"$work/kropki.dat"
wpl=$(windows_path "$pl")
run scan "$wpl" --masks "$(windows_path "$work/kropki.dat")" --format tsv
check "scan takes a folder with Polish letters" 0 "$status"
check "scan lists every odd name" "${#names[@]}" "$(grep -c . <<<"$out")"
check "scan lists a name outside code page 1250 as it is" 1 "$(grep -c 'Żółw\\Ελλάδα.tmp' <<<"$out")"
run scan "${wpl}x" --masks "$(windows_path "$work/kropki.dat")"
check "an error names its Polish argument in UTF-8" 1 "$(grep -c 'Żółwx' <<<"$err")"
# On a console (Wine gives a program started on a terminal a real one, as
# Windows does one started from cmd) text shows as its characters.
console=$(script -qec "$wine $program/zamiatek-cli.exe scan '${wpl}x' --masks '$(windows_path "$work/kropki.dat")'" /dev/null </dev/null |
          sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g')
check "a console shows a Polish argument as it is" 1 "$(grep -c 'Żółwx' <<<"$console")"
run archive create "$(windows_path "$work/kopia_żółw.zmb")" "$wpl\\*.* /s" --id-list
check "every odd name is backed up" "0 stored ${#names[@]} of ${#names[@]} files" "$status $(cut -d, -f1 <<<"$out")"
check "the archive keeps its Polish name" yes "$([ -f "$work/kopia_żółw.zmb" ] && echo yes)"
run archive list "$(windows_path "$work/kopia_żółw.zmb")"
check "the list names a file outside code page 1250" 1 "$(grep -c '中文.tmp' <<<"$out")"
run archive restore "$(windows_path "$work/kopia_żółw.zmb")" --to "$(windows_path "$work/Cel_łódź")" --full-path
check "every odd name is restored" "0 restored ${#names[@]} of ${#names[@]} files" "$status $(cut -d, -f1 <<<"$out")"
for f in "${names[@]}"; do
  copy=$(find "$work/Cel_łódź" -path "*/Żółw/$f" -type f)
  if [ -n "$copy" ] && cmp -s "$pl/$f" "$copy"; then same=yes; else same=no; fi
  check "restored $f byte for byte into the Polish folder" yes "$same"
done
mkdir -p "$work/backups" "$work/logs"
run clean "$wpl" --masks "$(windows_path "$work/kropki.dat")" --yes \
    --backup-folder "$(windows_path "$work/backups")" --log-folder "$(windows_path "$work/logs")"
check "clean backs up and deletes every odd name" "0" "$status"
check "nothing the scan listed is left" "" "$(find "$pl" -type f)"
# A log naming files outside code page 1250 is UTF-8 after a byte-order mark.
log=$(find "$work/logs" -name 'zamiatek-log *.zmk')
check "a log with names outside code page 1250 starts with a byte-order mark" "efbbbf" "$(head -c 3 "$log" | od -An -tx1 | tr -d ' ')"
check "the log names them whole" 1 "$(grep -c 'Lokalizacja: .*中文.tmp' "$log")"
check "the log's name lines hold them whole, no question marks" "1 0" \
  "$(grep -c '^Nazwa pliku: 中文.tmp' "$log") $(grep -c '^Nazwa pliku: .*?' "$log")"
mkdir -p "$work/wielkie"
printf 'duże' >"$work/wielkie/A.tmp"
printf 'małe' >"$work/wielkie/a.tmp"
run archive create "$(windows_path "$work/wielkie.zmb")" "$(windows_path "$work/wielkie")\\*.tmp"
check "a name differing only in case is reported, not stored over" "1 stored 1 of 1 files, 1 not stored" \
  "$status $(cut -d, -f1,3 <<<"$out" | sed 's/ bytes//')"
# Named one by one, as a cleaning names them, the second is reported too.
wielkie=$(windows_path "$work/wielkie")
run archive create "$(windows_path "$work/wielkie2.zmb")" "$wielkie\\A.tmp" "$wielkie\\a.tmp"
check "a named file differing only in case is reported, not stored over" "1 stored 1 of 1 files, 1 not stored" \
  "$status $(cut -d, -f1,3 <<<"$out" | sed 's/ bytes//')"

# Names stay exactly as the file system has them, through a cleaning's backup
# and a restore: one ending in a blank is another file than the one without.
# The names of `archive list` start in its 36th column.
listed_names() { cut -c36- <<<"$out"; }
exact=$work/dokladnie
mkdir -p "$exact" "$work/kopie_dokladne" "$work/logi_dokladne"
printf 'pierwszy' >"$exact/raport.tmp"
printf 'drugi' >"$exact/raport.tmp "
printf 'raport*\r\n' >"$work/raporty.dat"
run clean "$(windows_path "$exact")" --masks "$(windows_path "$work/raporty.dat")" --yes \
    --backup-folder "$(windows_path "$work/kopie_dokladne")" --log-folder "$(windows_path "$work/logi_dokladne")"
check "clean deletes a name and the same name with a blank at its end" "0 deleted 2 of 2" \
  "$status $(grep -o 'deleted [0-9]* of [0-9]*' <<<"$out")"
backup=$(windows_path "$(find "$work/kopie_dokladne" -name 'zmkbackup_*.zmb')")
run archive list "$backup"
check "the archive keeps the blank at the name's end" "$(printf 'raport.tmp\nraport.tmp ')" \
  "$(listed_names | sed 's/.*\\//' | sort)"
run archive restore "$backup"
check "both come back to their own paths" "0 restored 2 of 2" "$status $(cut -d, -f1 <<<"$out" | sed 's/ files//')"
check "each with its own content" "pierwszy drugi" "$(cat "$exact/raport.tmp") $(cat "$exact/raport.tmp ")"

# Relative paths are taken by their text below the current folder, never
# through the system's own clean-up: a name ending in a dot, a device's name
# and a folder ending in a dot stay themselves, for the archive's arguments
# and for the folder a restore writes into.
relative=$work/wzgledne
mkdir -p "$relative/kropka."
relative_names=(aux.tmp nul.txt x.tmp. kropka./f.tmp x.tmp)
for i in "${!relative_names[@]}"; do printf 'względny %s' "$i" >"$relative/${relative_names[$i]}"; done
pushd "$relative" >/dev/null
run archive create k_rel.zmb aux.tmp nul.txt x.tmp. 'kropka.\f.tmp' x.tmp --id-list
check "relative arguments store every file" "0 stored 5 of 5 files" "$status $(cut -d, -f1 <<<"$out")"
run archive list k_rel.zmb
check "relative arguments keep their names" "$(printf '%s\n' aux.tmp nul.txt x.tmp. 'kropka.\f.tmp' x.tmp)" \
  "$(listed_names | sed 's/.*\\\([^\\]*\\[^\\]*\)$/\1/; s/^wzgledne\\//')"
run archive restore k_rel.zmb --to odzysk_wzgl
check "a relative target folder takes every file" "0 restored 5 of 5" "$status $(cut -d, -f1 <<<"$out" | sed 's/ files//')"
for i in "${!relative_names[@]}"; do
  check "${relative_names[$i]} restored into a relative folder" "względny $i" \
    "$(cat "odzysk_wzgl/$(basename "${relative_names[$i]}")" 2>/dev/null)"
done
run archive restore k_rel.zmb --to odzysk_pelny --full-path
check "a relative target folder keeps the paths" "0 restored 5 of 5" "$status $(cut -d, -f1 <<<"$out" | sed 's/ files//')"
check "a folder ending in a dot keeps it below a relative target" "względny 3" \
  "$(cat "$(find odzysk_pelny -path '*/wzgledne/kropka./f.tmp')" 2>/dev/null)"
popd >/dev/null

# A Linux archive's names on Windows. Each folder of a path is read on its
# own, so a name outside UTF-8 (Latin-2 here) garbles neither its folder nor
# any other; what a Windows name cannot hold is renamed as the list shows it;
# two names that become one here never land on one file.
if [ -n "$linux_bin" ] && [ -x "$linux_bin/zamiatek-cli" ]; then
  from_linux=$work/nazwy_z_linuxa
  mkdir -p "$from_linux/Łódź źródło"
  # In this order, each pair's first name first: a line break and a
  # backslash followed by "n"; "ą" in UTF-8 and in code page 1250.
  odd=("Łódź źródło/latin2_"$'\xb1\xe6'".tmp" "Łódź źródło/zwykły.tmp" "nowa"$'\n'"linia.tmp" "nowa\\nlinia.tmp"
       "ą.tmp" $'\xb9'".tmp")
  contents=(latin2 zwykły złamana ukośnik utf-8 cp1250)
  specs=()
  for i in "${!odd[@]}"; do printf '%s' "${contents[$i]}" >"$from_linux/${odd[$i]}"; specs+=("$from_linux/${odd[$i]}"); done
  "$linux_bin/zamiatek-cli" archive create "$work/nazwy_z_linuxa.zmb" "${specs[@]}" --id-list >/dev/null
  check "a Linux archive of odd names is made" 0 "$?"
  linux_archive=$(windows_path "$work/nazwy_z_linuxa.zmb")
  run archive list "$linux_archive"
  shown=$(listed_names)
  run archive restore "$linux_archive" --to "$(windows_path "$work/nazwy_na_windowsie")" --full-path
  check "two names that become one here: the later is reported, not restored" "1 restored 4 of 6" \
    "$status $(cut -d, -f1 <<<"$out" | sed 's/ files//')"
  check "the later ones are named" 2 "$(grep -c 'not restored:' <<<"$err")"
  below=$work/nazwy_na_windowsie$from_linux
  restored=$(cd "$below" 2>/dev/null && find . -type f | sed 's|^\./||' | sort)
  check "each folder and name is read on its own, renamed where Windows cannot hold it" \
    "$(printf '%s\n' 'Łódź źródło/latin2_±ć.tmp' 'Łódź źródło/zwykły.tmp' nowa_nlinia.tmp ą.tmp | sort)" "$restored"
  check "the list shows the names the restore writes" "$(sed 's|^|'"${from_linux#/}"'/|' <<<"$restored" | sort)" \
    "$(tr '\\' / <<<"$shown" | sort -u)"
  check "two names that become one: the first keeps its content" "złamana utf-8" \
    "$(cat "$below/nowa_nlinia.tmp") $(cat "$below/ą.tmp")"
fi
unset LC_ALL
rm -rf "$work/backups" "$work/logs"

# clean: backs up, deletes, logs; what no mask takes stays, and so does a file
# over the size limit of the settings, which goes on the path ignore list.
mkdir -p "$work/backups" "$work/logs"
truncate -s 3000000 "$tree/big.tmp"
run clean "$wtree" --masks "$(windows_path "$work/masks.dat")" --yes \
    --backup-folder "$(windows_path "$work/backups")" --log-folder "$(windows_path "$work/logs")"
check "clean exit code" 0 "$status"
check "clean leaves only what no mask takes and the large file" "$(printf '%s\n' "$tree/big.tmp" "$tree/keep.txt")" \
  "$(find "$tree" -type f | sort)"
check "the large file is on the path ignore list" "$wtree\\big.tmp" \
  "$(tr -d '\r' <"$program/Filtry/filtr_ignoralplik.dat")"
check "clean wrote one backup" 1 "$(find "$work/backups" -name 'zmkbackup_*.zmb' | wc -l)"
check "clean wrote one log" 1 "$(find "$work/logs" -name 'zamiatek-log *.zmk' | wc -l)"

# Lists saved as UTF-8 without a mark (Notepad's default) read as UTF-8: a
# Polish mask takes its files, a Polish exclusion protects its own. A
# read-only file is made writable and deleted, as the window's scan does it
# (the option is on by default). A log folder given with its closing
# backslash names the log with one.
export LC_ALL=pl_PL.UTF-8
utf=$work/utf8_lists
mkdir -p "$utf" "$work/logs_utf8"
printf 'gęś' >"$utf/gęś.tmp"
printf 'ważne' >"$utf/ważne_gęś.tmp"
printf 'inne' >"$utf/inne.tmp"
printf 'tylko do odczytu' >"$utf/gęś_ro.tmp"
chmod 444 "$utf/gęś_ro.tmp"
printf '*gęś*\r\n' >"$work/maski_utf8.dat"
printf '*ważne*\r\n' >"$work/wyjatki_utf8.dat"
run scan "$(windows_path "$utf")" --masks "$(windows_path "$work/maski_utf8.dat")" \
    --exclude "$(windows_path "$work/wyjatki_utf8.dat")" --format tsv
check "a UTF-8 mask list takes its Polish files, a UTF-8 exclusion protects its own" \
  "$(printf '%s\n' "gęś.tmp" "gęś_ro.tmp")" "$(cut -f1 <<<"$out" | sed 's/.*\\//' | LC_ALL=C sort)"
run clean "$(windows_path "$utf")" --masks "$(windows_path "$work/maski_utf8.dat")" \
    --exclude "$(windows_path "$work/wyjatki_utf8.dat")" --yes --no-backup \
    --log-folder "$(windows_path "$work/logs_utf8")\\"
check "a read-only file is cleaned like any other" "0" "$status"
check "what the lists protect or do not take stays" "$(printf '%s\n' inne.tmp ważne_gęś.tmp)" \
  "$(ls "$utf" | LC_ALL=C sort)"
check "the log's path has one separator before its name" 1 \
  "$(grep -c '^cleaning log: .*logs_utf8\\zamiatek-log [^\\]*\.zmk$' <<<"$out")"
# With a backup too: the file is made writable before the backup reads it,
# so the backup's record holds it as it is when deleted, and it goes.
mkdir -p "$work/ro_backups"
printf 'chroniony' >"$utf/gęś_ro2.tmp"
chmod 444 "$utf/gęś_ro2.tmp"
run clean "$(windows_path "$utf")" --masks "$(windows_path "$work/maski_utf8.dat")" \
    --exclude "$(windows_path "$work/wyjatki_utf8.dat")" --yes \
    --backup-folder "$(windows_path "$work/ro_backups")" --log-folder "$(windows_path "$work/logs_utf8")"
check "a read-only file is backed up and deleted" "0 no" "$status $([ -e "$utf/gęś_ro2.tmp" ] && echo yes || echo no)"
run archive list "$(windows_path "$(find "$work/ro_backups" -name 'zmkbackup_*.zmb' | head -1)")"
check "the backup holds the read-only file" 1 "$(grep -c 'gęś_ro2.tmp' <<<"$out")"
unset LC_ALL

# Windows' own files stay out of every list, whatever the masks and the
# exclusions: hives and their logs, the system's databases with their logs and
# checkpoints, spooled print jobs, running trace sessions' buffers. The Windows
# folder of the throw-away prefix is real, so the tree is made inside it. An
# exclusion list adds to the stored type-ignore list (which keeps fntcache.dat).
windows_folder=$WINEPREFIX/drive_c/windows
owned=(system32/config/SYSTEM.LOG system32/config/SOFTWARE.LOG system32/config/SAM.LOG
       system32/config/userdiff.LOG system32/catroot2/edb.log SoftwareDistribution/DataStore/Logs/edb.log
       system32/sru/SRU.log system32/spool/PRINTERS/00002.SPL system32/spool/PRINTERS/00002.SHD
       system32/MsDtc/MSDTC.LOG system32/dhcp/j50.log system32/dhcp/j50.chk system32/dhcp/j5000001.log
       NTDS/res1.log NTDS/res2.log system32/LogFiles/Sum/Api.log system32/LogFiles/Sum/Api.chk
       system32/LogFiles/Sum/Svc00001.log system32/LogFiles/WMI/RtBackup/EtwRTEventLog-System.etl
       temp/zmk-baza/MSS.log temp/zmk-baza/MSS.chk)
# A database's log names with no database beside them are cleaned as any
# other (edb*.log itself is on the shipped type-ignore list).
cleanable=(temp/zmk-stary.log temp/zmk-projekt/res1.log temp/zmk-projekt/j50.chk)
kept_out=(temp/zmk-wykluczony.log temp/fntcache.dat)
for f in "${owned[@]}" "${cleanable[@]}" "${kept_out[@]}" temp/zmk-baza/Baza.edb; do
  mkdir -p "$(dirname "$windows_folder/$f")"
  printf 'x' >"$windows_folder/$f"
done
printf 'zmk-wykluczony.log\r\n' >"$work/wykluczone.dat"
listed_as() { tr '/' '\\' <<<"C:\\windows\\$1"; }
run clean 'C:\windows' --mode zaawansowany --exclude "$(windows_path "$work/wykluczone.dat")" --dry-run
clean_out=$out
run scan 'C:\windows' --mode zaawansowany --exclude "$(windows_path "$work/wykluczone.dat")" --format tsv
scan_out=$out
for command in clean scan; do
  [ $command = clean ] && listing=$clean_out || listing=$scan_out
  for f in "${owned[@]}" "${kept_out[@]}"; do
    check "$command leaves out $(listed_as "$f")" 0 "$(grep -ciF "$(listed_as "$f")" <<<"$listing")"
  done
  for f in "${cleanable[@]}"; do
    check "$command lists $(listed_as "$f")" 1 "$(grep -ciF "$(listed_as "$f")" <<<"$listing")"
  done
done
for f in "${owned[@]}" "${cleanable[@]}" "${kept_out[@]}" temp/zmk-baza/Baza.edb; do rm -f "$windows_folder/$f"; done

# Output that cannot be written is a failure.
"$wine" "$program/zamiatek-cli.exe" --help >/dev/full 2>"$work/err"
check "lost standard output: exit code" 1 "$?"
check "lost standard output: says so" 1 "$(grep -c 'cannot write to standard output' "$work/err")"

# The installer has no console of its own; started from one, it writes there
# as the command line does: Polish text shows as its characters.
console=$(script -qec "$wine $build/bin/zmk_update.exe --nieznana" /dev/null </dev/null |
          sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g')
check "the installer's usage shows on a console as it is" 1 "$(grep -c 'użycie: zmk_update' <<<"$console")"

# The database installer: started in a filter folder, it replaces the database
# and keeps the user's lists; a damaged one changes nothing.
if [ -n "$packer" ]; then
  cp -r "$source_tree/data/Filtry" "$work/db"
  sed -i 's/^code=.*/code=2027.01\r/; s/^mode=.*/mode=A2\r/' "$work/db/sygn.dll"
  printf '*.nowa_maska\r\n' >>"$work/db/filtr_a1.dat"
  "$packer" --pack "$work/db" "$work/zmk_update.exe" --stub "$build/bin/zmk_update.exe" >/dev/null
  check "the Windows installer is packed" 0 "$?"
  cp -r "$source_tree/data/Filtry" "$work/Filtry"
  printf 'moja lista\r\n' >"$work/Filtry/filtr_user.dat"
  (cd "$work/Filtry" && "$wine" "$work/zmk_update.exe" >/dev/null 2>&1)
  check "the installer succeeds" 0 "$?"
  for f in sygn.dll filtr_a1.dat filtr_opisy.dat; do
    cmp -s "$work/db/$f" "$work/Filtry/$f"
    check "the installer replaces $f" 0 "$?"
  done
  check "the installer keeps the user's list" "$(printf 'moja lista\r\n' | od -An -c)" \
    "$(od -An -c <"$work/Filtry/filtr_user.dat")"
  cp -r "$source_tree/data/Filtry" "$work/Filtry2"
  size=$(stat -c %s "$work/zmk_update.exe")
  cp "$work/zmk_update.exe" "$work/damaged.exe"
  printf 'x' | dd of="$work/damaged.exe" bs=1 seek=$((size - 200)) conv=notrunc 2>/dev/null
  (cd "$work/Filtry2" && "$wine" "$work/damaged.exe" >/dev/null 2>&1)
  check "a damaged installer fails" 1 "$?"
  rm -f "$work/Filtry2/zmk_update.log"
  check "a damaged installer changes nothing" "" "$(diff -r "$source_tree/data/Filtry" "$work/Filtry2")"
  cp -r "$work/Filtry" "$work/Filtry3"
  rm -f "$work/Filtry3/zmk_update.log"
  (cd "$work/Filtry3" && "$wine" "$work/zmk_update.exe" >/dev/null 2>&1)
  check "an installer of the installed version fails" 1 "$?"
  check "its log says why" 1 "$(grep -c 'nie jest nowsza od zainstalowanej' "$work/Filtry3/zmk_update.log")"
  rm -f "$work/Filtry3/zmk_update.log" "$work/Filtry/zmk_update.log"
  check "an installer of the installed version changes nothing" "" "$(diff -r "$work/Filtry" "$work/Filtry3")"
fi

echo "Windows programs under Wine: $((checks - failures)) of $checks checks passed"
[ $failures -eq 0 ]
