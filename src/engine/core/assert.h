#pragma once

#include <cstdio>
#include <cstdlib>

/// Programmer errors: a broken invariant stops the program with the place it broke.
#define VELOX_ASSERT(cond)                                                                 \
    do {                                                                                   \
        if (!(cond)) {                                                                     \
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)
