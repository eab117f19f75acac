#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rw {

// The few threads that fetch and decode pictures away from the host's thread, shared by every
// document of the process. Made on first use; at exit it lets the running tasks end (each is
// bounded by its time limit) and joins its threads.
class CPictureWorkerPool {
public:
    static constexpr size_t kThreads = 4;

    static CPictureWorkerPool& Instance();

    // Queues `task`; it runs on one of the pool's threads. Tasks must not throw.
    void Submit(std::function<void()> task);

    ~CPictureWorkerPool();
    CPictureWorkerPool(const CPictureWorkerPool&) = delete;
    CPictureWorkerPool& operator=(const CPictureWorkerPool&) = delete;

private:
    CPictureWorkerPool();
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace rw
