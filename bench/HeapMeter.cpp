/*
 * Replaces the plain and nothrow forms of operator new and delete with malloc and free, keeping a
 * running byte total on the way. HeapMeter's constructor zeroes the totals before it raises the
 * flag that Counted and Released test, and its destructor lowers the flag.
 */
#include "HeapMeter.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Live and peak bytes while a meter is open; blocks freed then that were taken before count
// against the live figure, so it can go below where it began.
bool metering = false;
std::ptrdiff_t live = 0;
std::ptrdiff_t peak = 0;

void* Counted(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    if (metering) {
        // Usable size may exceed the size asked for; Released subtracts the same measure, so a
        // block taken and freed under one meter cancels out.
        live += static_cast<std::ptrdiff_t>(malloc_usable_size(block));
        peak = std::max(peak, live);
    }
    return block;
}

void Released(void* block) noexcept {
    // The size has to be read before the block is freed.
    if (metering && block != nullptr) live -= static_cast<std::ptrdiff_t>(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

namespace rw::bench {

HeapMeter::HeapMeter() {
    live = 0;
    peak = 0;
    metering = true;
}

HeapMeter::~HeapMeter() { metering = false; }

// The peak starts at zero and only rises, so the cast never meets a negative value.
std::size_t HeapMeter::PeakBytes() const { return static_cast<std::size_t>(peak); }

std::ptrdiff_t HeapMeter::LiveBytes() const { return live; }

}  // namespace rw::bench

// malloc(0) may return null, which Counted would turn into bad_alloc.
void* operator new(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new[](std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    // Null is answered here because a throw from Counted would end the process in a noexcept
    // function.
    return block == nullptr ? nullptr : Counted(block);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { Released(block); }
void operator delete[](void* block) noexcept { Released(block); }
void operator delete(void* block, std::size_t) noexcept { Released(block); }
void operator delete[](void* block, std::size_t) noexcept { Released(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Released(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Released(block); }
