#pragma once

#include <cstddef>
#include <new>

namespace rw::test {

// While it lives, the allocation of this thread `countdown` allocations from now (0: the next one)
// fails with std::bad_alloc, as when memory runs out; other threads allocate as usual. The test
// program's operator new is replaced for it, except in a sanitizer build, whose run-time owns
// operator new: there Available() is false and nothing fails.
// It counts what reaches the plain and the aligned operator new (operator new(size) and
// operator new(size, std::align_val_t), for over-aligned types), which the array and no-throw
// forms call through. A failure is thrown at once: the new-handler loop (which may free
// memory and retry) does not run, so a program's std::set_new_handler has no say.
class FailingAllocation {
public:
    explicit FailingAllocation(std::size_t countdown);
    ~FailingAllocation();
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;

    static bool Available();
};

// Calls `call` with its first allocation failing, then its second, and so on, until a call
// meets no failure and returns; after each call that failed, `check` is called (with memory to
// spare again). Answers how many calls failed.
template <class Call, class Check>
std::size_t FailEachAllocation(Call&& call, Check&& check) {
    for (std::size_t failing = 0;; ++failing) {
        try {
            const FailingAllocation fail(failing);
            call();
            return failing;
        } catch (const std::bad_alloc&) {
            check();
        }
    }
}

}  // namespace rw::test
