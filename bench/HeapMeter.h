#pragma once

#include <cstddef>

namespace rw::bench {

// The most heap a piece of work held at once beyond what was live when it began, counted through
// the process's operator new and delete (bench/HeapMeter.cpp replaces them for rwbench). Counting
// runs only while a meter is open, so the benchmarks' timed regions pay one flag test per
// allocation. One meter at a time, on one thread.
class HeapMeter {
public:
    HeapMeter();
    ~HeapMeter();
    HeapMeter(const HeapMeter&) = delete;
    HeapMeter& operator=(const HeapMeter&) = delete;

    // Bytes held at the highest point since the meter opened, less those live when it opened.
    std::size_t PeakBytes() const;
    // Bytes held now less those live when it opened; below zero when more was freed than taken.
    std::ptrdiff_t LiveBytes() const;
};

}  // namespace rw::bench
