#!/usr/bin/env bash
# Builds the engine and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (a Debug build, in ./build-sanitize or $VANTORA_SANITIZE_BUILD_DIR) and runs the
# tests labelled "engine". Any report of the sanitizers fails the test that made it.
# Arguments are passed to ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="${VANTORA_SANITIZE_BUILD_DIR:-$root/build-sanitize}"

# The sanitizers' run-time libraries come with the compiler; say so plainly if they do not.
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'int main() { return 0; }' >"$probe/probe.cpp"
if ! c++ -fsanitize=address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/errors"; then
  cat "$probe/errors" >&2
  echo "The compiler cannot build with -fsanitize=address,undefined (libasan and libubsan are needed)." >&2
  exit 1
fi

# The viewer libraries are not needed by the engine's tests.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVANTORA_SANITIZE=ON \
  -DVANTORA_WEB_LIBRARIES=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target engine_tests

cd "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest -L engine --output-on-failure "$@"
