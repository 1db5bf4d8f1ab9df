#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (ASan + UBSan, in build-fuzz/) and
# runs each for a bounded time; fails on the first crash.
#   tools/fuzz.sh [SECONDS] [HARNESS...]   default: 60 s each, every harness
# A crashing input is left in build-fuzz/crashes/; copy it into
# fuzz/regressions/HARNESS/ so that every test run replays it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(regex encoding payload)
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DQUILLET_FUZZ=ON -DQUILLET_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target "${harnesses[@]/#/fuzz_}"

mkdir -p "$build/crashes"
for h in "${harnesses[@]}"; do
    corpus="$build/corpus/$h"
    mkdir -p "$corpus"
    echo "fuzz: $h for $seconds s"
    # The stored inputs seed the corpus; what the run finds stays in build-fuzz/.
    "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/crashes/$h-" \
        "$corpus" "fuzz/regressions/$h"
done
