#!/usr/bin/env bash
# Configures and builds Vantora into ./build (or $VANTORA_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VANTORA_BUILD_DIR:-$root/build}"
# VANTORA_WERROR=ON (as CI sets it) makes warnings errors; unset, the build keeps
# whatever it was configured with.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}" \
  ${VANTORA_WERROR:+-DVANTORA_WERROR="$VANTORA_WERROR"} >/dev/null
cmake --build "$build" -j"$(nproc)"
