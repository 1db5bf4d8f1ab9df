#pragma once

#include <cstdlib>

// With QUILLET_BENCH_QUICK set (as CI sets it), each benchmark runs once on
// a small input: it keeps building and running, and its figures mean nothing.
inline bool benchQuick() {
    return std::getenv("QUILLET_BENCH_QUICK") != nullptr;
}

template <typename T>
T benchSize(T full, T quick) {
    return benchQuick() ? quick : full;
}
