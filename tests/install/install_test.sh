#!/usr/bin/env bash
# Installs a build into a temporary prefix and starts the installed programs
# from there: the layout, the launchers, the desktop files, and the package.
set -u
build=${1:?usage: install_test.sh BUILD_FOLDER}
work=$(mktemp -d /tmp/zmk-install-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
       XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { [ -e "$1" ] || fail "missing $1"; }

# A blank in the prefix, as in "/opt/Moje programy": the desktop entries quote the path.
prefix="$work/moje programy"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"; fail "cmake --install failed"; exit 1
fi
grep -qi "warning" "$work/install.log" && { cat "$work/install.log"; fail "the install warns"; }

# The program folder holds the programs and everything they read beside them.
programs=$prefix/lib/zamiatek
for f in zamiatek zmk_mon zmk_wiz zmk_inst zmk_update zamiatek-cli start.wav alert.wav gotowe.wav pomoc.htm \
         zamiatek.svg Filtry/filtr_a1.dat Skiny translations/qtbase_pl.qm; do
  expect_file "$programs/$f"
done
for f in zamiatek zmk_wiz zmk_inst zamiatek-cli; do
  [ "$(readlink "$prefix/bin/$f")" = "../lib/zamiatek/$f" ] || fail "bin/$f is not a link into the program folder"
done
expect_file "$prefix/share/icons/hicolor/scalable/apps/zamiatek.svg"
expect_file "$prefix/share/icons/hicolor/64x64/apps/zamiatek.png"
desktop=$prefix/share/applications/example.zamiatek.Zamiatek.desktop
expect_file "$desktop"
grep -qxF "Exec=\"$prefix/bin/zamiatek\" %f" "$desktop" || fail "the desktop entry does not start the installed program"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop entries do not validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 \
    || { cat "$work/appstream.log"; fail "the AppStream metadata does not validate"; }
fi

# The command line finds its filter database through the launcher.
mkdir -p "$work/tree/sub"
printf 'x' > "$work/tree/sub/stary.tmp"
printf 'x' > "$work/tree/list.txt"
out=$("$prefix/bin/zamiatek-cli" scan "$work/tree" --mode bezpieczny --format tsv)
[ "$out" = "$work/tree/sub/stary.tmp	1" ] || fail "installed zamiatek-cli scan: $(printf %q "$out")"

# The window programs start from the installed folder and keep running; what
# each writes at start shows it found its program folder.
runs() {  # runs PROGRAM: true when it is still running after a few seconds
  timeout 4 "$1" >"$work/run.log" 2>&1
  [ $? -eq 124 ] || { cat "$work/run.log"; return 1; }
}
runs "$prefix/bin/zamiatek" || fail "zamiatek did not keep running"
expect_file "$programs/monitor.avi"
runs "$programs/zmk_mon" || fail "zmk_mon did not keep running"
expect_file "$programs/image.msk"
runs "$prefix/bin/zmk_wiz" || fail "zmk_wiz did not keep running"
runs "$prefix/bin/zmk_inst" || fail "zmk_inst did not keep running"

# The package unpacks into a prefix of its own choosing.
if cpack -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
  unpacked=$work/unpacked
  mkdir -p "$unpacked"
  tar -xzf "$work"/package/zamiatek-*.tar.gz -C "$unpacked" --strip-components=1
  expect_file "$unpacked/lib/zamiatek/zamiatek"
  out=$("$unpacked/bin/zamiatek-cli" scan "$work/tree" --mode bezpieczny --format tsv)
  [ "$out" = "$work/tree/sub/stary.tmp	1" ] || fail "unpacked zamiatek-cli scan: $(printf %q "$out")"
  grep -qx "Exec=zamiatek %f" "$unpacked/share/applications/example.zamiatek.Zamiatek.desktop" \
    || fail "the packaged desktop entry should start zamiatek from PATH"
else
  cat "$work/cpack.log"; fail "cpack failed"
fi

[ $failures -eq 0 ] && echo "install: all checks passed"
exit $((failures > 0))
