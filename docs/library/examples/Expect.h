#pragma once

#include <cstdio>
#include <cstdlib>

// The guides' examples run in the test suite: when what a guide promises stops holding, the
// example ends with the promise it broke and the test fails.
inline void Expect(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "example: expected %s\n", promise);
    std::exit(1);
}
