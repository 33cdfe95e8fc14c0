/*
 * Keeps one future per key: with a pool the work starts on its threads, without one it runs inside
 * Take, on the caller's thread.
 */
#include "lha/prepared_queue.h"

#include <system_error>

namespace lha {

PreparedQueue::PreparedQueue(int jobs) : jobs_(jobs < 1 ? 1 : static_cast<std::size_t>(jobs)) {
    if (jobs_ == 1) return;
    try {
        pool_ = std::make_unique<TaskPool>(static_cast<int>(jobs_));
    } catch (const std::system_error&) {
        // No threads to be had: each file is prepared when its turn comes.
    }
}

void PreparedQueue::Start(std::size_t key, const SourceFile& file, const WriteSettings& settings) {
    // The file is captured by reference but the settings by copy, so the caller may change its
    // settings afterwards.
    auto work = [&file, settings] { return PrepareMember(file, settings); };
    if (pool_) {
        pending_.emplace(key, pool_->Submit(work));
    } else {
        pending_.emplace(key, std::async(std::launch::deferred, work));
    }
}

// The key must have been started and not yet taken.
PreparedMember PreparedQueue::Take(std::size_t key) {
    auto found = pending_.find(key);
    PreparedMember prepared = found->second.get();
    pending_.erase(found);
    return prepared;
}

}  // namespace lha
