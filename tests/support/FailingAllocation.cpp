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
// The library's default operator new and delete stand on malloc and free as well; the arrays'
// and the no-throw forms call these.
void* operator new(std::size_t size) {
    long& left = rw::test::allocationsBeforeFailure;
    if (left >= 0 && left-- == 0) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif
