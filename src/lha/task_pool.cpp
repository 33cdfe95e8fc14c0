#include "lha/task_pool.h"

#include <system_error>

#include "common/ending_signals.h"

namespace lha {

TaskPool::TaskPool(int threads) {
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

TaskPool::~TaskPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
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
        task();
    }
}

}  // namespace lha
