#!/usr/bin/env bash
# Builds the cleaner (release configuration) and starts it from its program
# folder. Arguments go to the program: a folder given here is scanned at once.
# Without a display it says so and shows what a scan of the home folder finds.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/bootstrap >/dev/null

build=build/release
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZMK_BUILD_TESTS=OFF -DZMK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j2 --target zamiatek zamiatek-cli zmk_mon zmk_wiz zmk_inst zmk_update
program_folder="$build/bin"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<TEXT

Zamiatek is a desktop program and this session has no display (neither
DISPLAY nor WAYLAND_DISPLAY is set), so its window cannot open here.
Start this script from a desktop session, or use the command line:

  $program_folder/zamiatek-cli scan <folder> --mode bezpieczny
  $program_folder/zamiatek-cli clean <folder> --mode bezpieczny [--yes]
  $program_folder/zamiatek-cli archive --help

As a preview, here is what the safe mode finds in your home folder
(nothing is deleted):

TEXT
  found=$(mktemp)
  trap 'rm -f "$found"' EXIT
  "$program_folder/zamiatek-cli" scan "$HOME" --mode bezpieczny | tee "$found" || true
  echo
  echo "Files found: $(wc -l < "$found")"
  exit 0
fi

exec "$program_folder/zamiatek" "$@"
