#pragma once

// What a fuzz target insists on: a broken promise ends the run with the input
// saved, as a sanitizer report does.

#include <cstdio>
#include <cstdlib>

#define VANTLE_FUZZ_CHECK(condition)                                                               \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
        {                                                                                          \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition);   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
