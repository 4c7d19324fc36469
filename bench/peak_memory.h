#pragma once

// The benchmarks' reading of memory use.

#include <sys/resource.h>

// Peak resident memory of the process so far, in MiB.
inline double peak_memory_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}
