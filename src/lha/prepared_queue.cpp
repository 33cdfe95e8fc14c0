#include "lha/prepared_queue.h"

#include <limits>
#include <system_error>

namespace lha {

namespace {

// What may wait, beside the file being written: up to 16 files a thread,
// and 2 MiB of their bytes a thread.
constexpr std::size_t FilesAheadPerThread = 16;
constexpr std::uint64_t BytesAheadPerThread = std::uint64_t{2} << 20;

}  // namespace

PreparedQueue::PreparedQueue(int jobs)
    : jobs_(jobs < 1 ? 1 : static_cast<std::size_t>(jobs)),
      mostFiles_(jobs_ == 1 ? 1 : jobs_ * FilesAheadPerThread),
      mostBytes_(jobs_ == 1 ? std::numeric_limits<std::uint64_t>::max() : jobs_ * BytesAheadPerThread) {
    if (jobs_ == 1) return;
    try {
        pool_ = std::make_unique<TaskPool>(static_cast<int>(jobs_));
    } catch (const std::system_error&) {
        // No threads to be had: each file is prepared when its turn comes.
    }
}

void PreparedQueue::Start(std::size_t key, const SourceFile& file, const WriteSettings& settings) {
    auto work = [&file, settings] { return PrepareMember(file, settings); };
    const auto bytes = static_cast<std::uint64_t>(file.info.size);
    pendingBytes_ += bytes;
    if (pool_) {
        pending_.emplace(key, Pending{pool_->Submit(work), bytes});
    } else {
        pending_.emplace(key, Pending{std::async(std::launch::deferred, work), bytes});
    }
}

PreparedMember PreparedQueue::Take(std::size_t key) {
    auto found = pending_.find(key);
    PreparedMember prepared = found->second.member.get();
    pendingBytes_ -= found->second.bytes;
    pending_.erase(found);
    return prepared;
}

}  // namespace lha
