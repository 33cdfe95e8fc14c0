#include "lha/task_pool.h"

#include <algorithm>
#include <system_error>

#include "common/ending_signals.h"

namespace lha {

TaskPool::TaskPool(int threads, int most) : most_(static_cast<std::size_t>(std::max(threads, most))) {
    const kestrun::EndingSignalsHeld held;  // the workers leave them to the writing thread
    for (int i = 0; i < threads; ++i) {
        try {
            threads_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            // Threads the system will not start are done without: fewer
            // workers give the same results. With none there is no pool.
            if (threads_.empty()) throw;
            break;
        }
    }
}

bool TaskPool::AddThread() {
    if (threads_.size() >= most_) return false;
    const kestrun::EndingSignalsHeld held;
    try {
        threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        most_ = threads_.size();  // the system gives no more
        return false;
    }
    return true;
}

TaskPool::~TaskPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so a worker about to sleep cannot miss the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void TaskPool::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // Run without the lock, so other workers can take tasks meanwhile.
        task();
    }
}

}  // namespace lha
