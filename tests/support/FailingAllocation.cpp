#include "support/FailingAllocation.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define RW_TEST_OWN_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RW_TEST_OWN_NEW 0
#endif
#endif
#ifndef RW_TEST_OWN_NEW
#define RW_TEST_OWN_NEW 1
#endif

namespace rw::test {
namespace {

// Allocations of this thread left before the one that fails; none fails while it is negative.
thread_local long allocationsBeforeFailure = -1;

}  // namespace

FailingAllocation::FailingAllocation(std::size_t countdown) {
    allocationsBeforeFailure = static_cast<long>(countdown);
}

FailingAllocation::~FailingAllocation() { allocationsBeforeFailure = -1; }

bool FailingAllocation::Available() { return RW_TEST_OWN_NEW != 0; }

}  // namespace rw::test

#if RW_TEST_OWN_NEW
namespace {

void FailIfDue() {
    long& left = rw::test::allocationsBeforeFailure;
    if (left >= 0 && left-- == 0) throw std::bad_alloc();
}

}  // namespace

// The library's default operator new and delete stand on malloc and free as well; the arrays'
// and the no-throw forms call these.
void* operator new(std::size_t size) {
    FailIfDue();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

// Over-aligned types (a field's record starts a cache line) come here; aligned_alloc wants a size
// that is a multiple of the alignment.
void* operator new(std::size_t size, std::align_val_t alignment) {
    FailIfDue();
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
    if (rounded >= size) {
        if (void* memory = std::aligned_alloc(align, rounded)) return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
#endif
