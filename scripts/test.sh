#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. OpenGL tests need an X display,
# so ctest runs under xvfb-run (Mesa's software renderer).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build="${VANTORA_BUILD_DIR:-$root/build}"
cd "$build"
xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure "$@"
