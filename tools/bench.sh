#!/usr/bin/env bash
# Runs every benchmark of a build and prints its figures.
#   tools/bench.sh [--quick] [BUILD]   default build/; --quick runs each once
#                                      on a small input (CI: they must still run)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--quick" ]; then
    export QUILLET_BENCH_QUICK=1
    shift
fi
build=${1:-build}

for bench in encoding regex compiler colouring editing startup; do
    echo "== bench_$bench"
    "$build/bench/bench_$bench"
done
