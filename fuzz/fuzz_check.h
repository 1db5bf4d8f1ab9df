#pragma once

#include <cstdio>
#include <cstdlib>

// A property a harness holds the code to: a broken one stops the run like a
// crash, so the fuzzer keeps the input that broke it.
#define FUZZ_REQUIRE(condition)                                                                \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: %s does not hold\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
