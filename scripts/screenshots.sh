#!/usr/bin/env bash
# Remakes the pictures of the user manual (docs/manual/*.png) from the real program:
# the editor is driven on a virtual X display, the exported tours are opened in headless
# Chromium. Run it after any change to what the user sees, then commit the pictures.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTORA_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" -DVANTORA_SCREENSHOTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)"

pictures="$root/docs/manual"
mkdir -p "$pictures"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Settings and translation maps of this run stay out of the user's own.
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"

QT_QPA_PLATFORM=offscreen "$build/bin/vantora_screenshots" --demo "$scratch/tour"

# What a user sees when publishing from a terminal, kept for the command-line picture.
shown() {
  local line="$1"; shift
  local status=0
  echo "\$ $line"
  "$@" 2>&1 || status=$?
  echo "\$ echo \$?"
  echo "$status"
}
exporter="$build/bin/vantora-export"
{
  cd "$scratch/tour"
  shown 'vantora-export --marzipano "Old Mill House.vtp" "../Old Mill House"' \
    "$exporter" --marzipano "Old Mill House.vtp" "../Old Mill House"
  shown 'vantora-export --pannellum "Old Mill House.vtp" ../site-pannellum' \
    "$exporter" --pannellum "Old Mill House.vtp" ../site-pannellum
  shown 'vantora-export --pannellum "Lost Tour.vtp" ../site-lost' \
    "$exporter" --pannellum "Lost Tour.vtp" ../site-lost
} > "$scratch/terminal.txt"
cd "$root"

NODE_PATH="$build/npm/node_modules" node "$root/tools/screenshots/tours.js" \
  "$scratch/Old Mill House" "$scratch/site-pannellum" "$scratch/terminal.txt" "$pictures"
xvfb-run -a -s "-screen 0 1400x960x24" \
  "$build/bin/vantora_screenshots" "$pictures" "$scratch/tour" "$scratch/Old Mill House"

echo "Pictures written to $pictures"
