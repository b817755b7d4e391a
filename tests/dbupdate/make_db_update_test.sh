#!/usr/bin/env bash
# tools/make-db-update from the outside: it packs and signs an installer and
# writes update.dll, and the installer it makes puts the new database into a
# filter folder, keeping the user's lists.
set -u
packer=${1:?usage: make_db_update_test.sh ZMK_UPDATE}
packer=$(cd "$(dirname "$packer")" && pwd)/$(basename "$packer")
source_tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
script=$source_tree/tools/make-db-update
work=$(mktemp -d /tmp/zmk-db-update-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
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
# verifies RELEASE INSTALLER: the release's Ed25519 signature over the SHA-512
# of the text before its signature line holds, and it names the installer by
# its size and SHA-512, as the update client checks them.
verifies() {
  head -n -1 "$1" >"$work/body" &&
    printf '%b' "$(tail -n 1 "$1" | sed 's/^signature=//; s/../\\x&/g')" >"$work/signature" &&
    openssl dgst -sha512 -binary -out "$work/digest" "$work/body" &&
    openssl pkeyutl -verify -pubin -inkey "$work/public.pem" -rawin -in "$work/digest" -sigfile "$work/signature" \
      >/dev/null 2>&1 &&
    grep -qx "installer-size=$(stat -c %s "$2")" "$work/body" &&
    grep -qx "installer-sha512=$(openssl dgst -sha512 -binary "$2" | od -An -v -tx1 | tr -d ' \n')" "$work/body"
}
# The names of the folder's entries with a checksum of each, one a line.
listing() { (cd "$1" && find . -mindepth 1 | sort | while read -r f; do echo "$f $(cksum <"$f" 2>/dev/null)"; done); }

openssl genpkey -algorithm ed25519 -out "$work/key.pem" 2>/dev/null
openssl pkey -in "$work/key.pem" -pubout -out "$work/public.pem"
expected_public=$(openssl pkey -in "$work/key.pem" -pubout -outform DER | tail -c 32 | od -An -v -tx1 | tr -d ' \n')

# A new database: a new version in sygn.dll, a changed mask list, and user
# lists that must never reach anybody's filter folder.
cp -r "$source_tree/data/Filtry" "$work/db"
sed -i 's/^code=.*/code=2027.01\r/; s/^data=.*/data=2027-01-15\r/; s/^mode=.*/mode=A2\r/' "$work/db/sygn.dll"
printf '*.nowa_maska\r\n' >>"$work/db/filtr_a1.dat"
for f in filtr_user.dat filtr_ignoralplik.dat filtr_ignoraltyp.dat; do printf 'lista wydawcy\r\n' >"$work/db/$f"; done
cp "$packer" "$work/zmk_update"

run "$script" --db "$work/db" --key "$work/key.pem" --stub "$work/zmk_update" --out "$work/out-linux" \
  --news 'Nowa baza: więcej filtrów, mniej śmieci' --product-news 'Zamiatek 2.0 już jest'
check "the script succeeds" 0 "$status"
[ "$status" -eq 0 ] || echo "$err"
check "the public key is printed as hex" "public key: $expected_public" "$(grep '^public key:' <<<"$out")"
check "the output folder holds the installer, the signed release and update.dll" \
  "$(printf '%s\n' update.dll update.sig zmk_update)" "$(ls "$work/out-linux")"

installer=$work/out-linux/zmk_update
size_kb=$(( $(stat -c %s "$installer") / 1024 ))
expected_info=$(printf '%s\r\n' "[vers]" "mode=A2" "code=2027.01" "size=$size_kb" "[sygn]" "data=2027-01-15" \
  "[info]" "news=Nowa baza: więcej filtrów, mniej śmieci" "zmk_i=Zamiatek 2.0 już jest" "lv_i=" | od -An -c)
check "update.dll in code page 1250 with CR LF" "$expected_info" \
  "$(iconv -f CP1250 -t UTF-8 "$work/out-linux/update.dll" | od -An -c)"
check "update.dll holds the code page's byte for ś" 1 "$(grep -c $'\x9c' "$work/out-linux/update.dll")"

release=$work/out-linux/update.sig
check "the release names the version and date" \
  "$(printf '%s\n' 'zamiatek-release 1' mode=A2 code=2027.01 data=2027-01-15)" "$(head -n 4 "$release")"
run verifies "$release" "$installer"
check "the signed release verifies" 0 "$status"
cp "$installer" "$work/tampered"
printf 'x' | dd of="$work/tampered" bs=1 seek=100 conv=notrunc 2>/dev/null
run verifies "$release" "$work/tampered"
check "a changed installer is not the released one" 1 "$status"

# The installer in a filter folder: every database file replaced, the user's lists kept.
cp -r "$source_tree/data/Filtry" "$work/Filtry"
for f in filtr_user.dat filtr_ignoralplik.dat filtr_ignoraltyp.dat; do printf 'moja lista\r\n' >"$work/Filtry/$f"; done
(cd "$work/Filtry" && "$installer" >/dev/null 2>&1)
check "the installer succeeds" 0 "$?"
for f in sygn.dll filtr_a1.dat filtr_a2.dat filtr_a3.dat filtr_exp-a1.dat filtr_exp-a2.dat filtr_exp-a3.dat \
         filtr_pornware.dat filtr_spyware.dat filtr_opisy.dat filtr_descript.dat; do
  cmp -s "$work/db/$f" "$work/Filtry/$f"
  check "$f is replaced" 0 "$?"
done
for f in filtr_user.dat filtr_ignoralplik.dat filtr_ignoraltyp.dat; do
  check "$f is kept" "$(printf 'moja lista\r\n' | od -An -c)" "$(od -An -c <"$work/Filtry/$f")"
done
check "nothing but the database and the log is left" \
  "$( (ls "$source_tree/data/Filtry"; echo zmk_update.log) | sort)" "$(ls "$work/Filtry")"
log=$(iconv -f UTF-8 -t UTF-8 "$work/Filtry/zmk_update.log")  # the system's text: UTF-8 here
check "the log names the version" 1 "$(grep -c '^Wersja bazy w instalatorze: 2027.01 z dnia 2027-01-15'$'\r''$' <<<"$log")"
check "the log says it is done" 1 "$(grep -c '^Baza filtrów została zaktualizowana.' <<<"$log")"

# A damaged installer changes nothing and says so.
cp -r "$source_tree/data/Filtry" "$work/Filtry2"
before=$(listing "$work/Filtry2")
size=$(stat -c %s "$installer")
cp "$installer" "$work/damaged" && chmod +x "$work/damaged"
printf 'x' | dd of="$work/damaged" bs=1 seek=$((size - 200)) conv=notrunc 2>/dev/null
(cd "$work/Filtry2" && "$work/damaged" >/dev/null 2>&1)
check "a damaged installer fails" 1 "$?"
rm -f "$work/Filtry2/zmk_update.log"
check "a damaged installer changes nothing" "$before" "$(listing "$work/Filtry2")"

# A Windows stub is packed by the Linux program given as --packer.
printf 'MZ windows program' >"$work/zmk_update.exe"
run "$script" --db "$work/db" --key "$work/key.pem" --stub "$work/zmk_update.exe" --packer "$packer" \
  --out "$work/out-windows"
check "a Windows stub is packed" 0 "$status"
cmp -s -n 18 "$work/zmk_update.exe" "$work/out-windows/zmk_update.exe"
check "the Windows installer starts with the stub" 0 "$?"
verifies "$work/out-windows/update.sig" "$work/out-windows/zmk_update.exe"
check "the Windows installer is signed" 0 "$?"
check "the Windows update.dll has empty news" "$(printf '%s\r\n' news= zmk_i= lv_i= | od -An -c)" \
  "$(tail -n 3 "$work/out-windows/update.dll" | od -An -c)"

# Refusals: a text the code page cannot hold, a key that is no Ed25519 key.
run "$script" --db "$work/db" --key "$work/key.pem" --stub "$work/zmk_update" --out "$work/out-bad" --news '日本'
check "a news text outside code page 1250 is refused" 1 "$status"
check "no update.dll announces it" "" "$(ls "$work/out-bad"/update.dll* 2>/dev/null)"
openssl genpkey -algorithm rsa -pkeyopt rsa_keygen_bits:1024 -out "$work/rsa.pem" 2>/dev/null
run "$script" --db "$work/db" --key "$work/rsa.pem" --stub "$work/zmk_update" --out "$work/out-rsa"
check "an RSA key is refused" 1 "$status"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
