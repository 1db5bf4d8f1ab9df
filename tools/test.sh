#!/usr/bin/env bash
# Installs what is missing, builds Quillet and runs every test.
#   tools/test.sh              warnings as errors, build in build/; then each
#                              benchmark once, small, so that none rots
#   tools/test.sh --sanitize   the same under AddressSanitizer + UBSan, in
#                              build-asan/, without the benchmarks
# A test that fails, runs past its timeout or is skipped fails the run.
# The first also cross-builds the Windows runtime (kept in .cache/windows/)
# and runs its tests under wine; sanitizers do not apply to it.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
windows=ON
build=build
if [ "${1:-}" = "--sanitize" ]; then
    sanitize=ON
    windows=OFF
    build=build-asan
fi

if [ "$(id -u)" -eq 0 ]; then
    tools/install-deps.sh
elif ! tools/install-deps.sh --check; then
    sudo tools/install-deps.sh
fi

cmake -S . -B "$build" -G Ninja -DQUILLET_WERROR=ON -DQUILLET_SANITIZE="$sanitize" \
    -DQUILLET_WINDOWS="$windows"
cmake --build "$build"
log="$build/ctest.log"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" | tee "$log"
# A skipped test checks nothing: whatever it needs must be installed.
if grep -q '\*\*\*Skipped' "$log"; then
    echo "test.sh: skipped tests:" >&2
    grep '\*\*\*Skipped' "$log" >&2
    exit 1
fi

if [ "$sanitize" = OFF ]; then
    tools/bench.sh --quick "$build"
fi
