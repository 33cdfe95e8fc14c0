#pragma once
// A fixed set of worker threads taking tasks in the order they came; each
// task's result comes back through a future. The threads live as long as
// the pool, so many small tasks cost no thread starts.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lha {

class TaskPool {
public:
    // Starts `threads` threads; AddThread may start more, up to `most`
    // (no fewer than `threads`).
    explicit TaskPool(int threads, int most = 0);
    // Runs what is queued, then ends the threads.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // One thread more, while fewer than the most run and the system gives
    // one: false otherwise. Called from the thread that submits.
    bool AddThread();

    template <class Task>
    auto Submit(Task task) -> std::future<decltype(task())> {
        auto packaged = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
        auto result = packaged->get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.emplace_back([packaged] { (*packaged)(); });
        }
        wake_.notify_one();
        return result;
    }

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::size_t most_;
    std::vector<std::thread> threads_;
};

}  // namespace lha
