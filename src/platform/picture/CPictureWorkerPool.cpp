/*
 * Runs queued tasks on a fixed set of threads. Submit appends a task under the mutex and wakes one
 * thread; Work takes the oldest task and runs it outside the lock.
 */
#include "platform/picture/CPictureWorkerPool.h"

namespace rw {

CPictureWorkerPool& CPictureWorkerPool::Instance() {
    static CPictureWorkerPool pool;
    return pool;
}

CPictureWorkerPool::CPictureWorkerPool() {
    threads_.reserve(kThreads);
    for (size_t i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Work(); });
}

CPictureWorkerPool::~CPictureWorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void CPictureWorkerPool::Submit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void CPictureWorkerPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            // The wait ends on an empty queue only when stopping_ is set, so tasks queued before
            // the stop still run first.
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

}  // namespace rw
