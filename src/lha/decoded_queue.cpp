#include "lha/decoded_queue.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "lha/member_data.h"

namespace lha {
namespace {

// Thrown into the decoder when the writer wants no more of a member.
struct Abandoned {};

// Bytes a large member's worker may hold: the pieces waiting and the one it fills.
constexpr std::uint64_t StreamBytes = (DecodedMember::Waiting + 1) * DecodedMember::Piece;

// The archive read by one worker through its own calls: nothing shared but
// the descriptor.
class DescriptorAccess : public RandomAccess {
public:
    DescriptorAccess(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    std::size_t ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override {
        return ReadFullyAt(fd_, offset, data, size);
    }
    std::uint64_t Size() const override { return size_; }

private:
    int fd_;
    std::uint64_t size_;
};

class HandingSink : public ByteSink {
public:
    HandingSink(DecodedMember& member, bool keep) : member_(member), keep_(keep) {}
    void Write(const std::uint8_t* data, std::size_t size) override { member_.Put(data, size, keep_); }

private:
    DecodedMember& member_;
    bool keep_;
};

void DecodeInto(DecodedMember& member, RandomAccess& archive, const MemberHeader& header, bool forkOnly,
                bool keepData) {
    HandingSink sink(member, keepData);
    try {
        member.Finish(DecodeMember(archive, header, sink, forkOnly));
    } catch (const Abandoned&) {
        member.Finish(Failure(FailureKind::Refused, "abandoned"));
    } catch (const std::exception& failure) {
        // The writer waits for every member it takes: it hears of this too.
        member.Finish(Failure(FailureKind::System, failure.what()));
    }
}

}  // namespace

void DecodedMember::Put(const std::uint8_t* data, std::size_t size, bool keep) {
    if (!keep) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (abandoned_) throw Abandoned{};
        return;
    }
    while (size > 0) {
        if (filling_.capacity() == 0)
            filling_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected_, Piece)));
        const std::size_t part = std::min(size, Piece - filling_.size());
        expected_ -= std::min<std::uint64_t>(expected_, part);
        filling_.insert(filling_.end(), data, data + part);
        data += part;
        size -= part;
        if (filling_.size() < Piece) return;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return abandoned_ || waiting_.size() < Waiting; });
        if (abandoned_) throw Abandoned{};
        Hand(lock);
    }
}

void DecodedMember::Hand(std::unique_lock<std::mutex>& /*held*/) {
    waiting_.push_back(std::move(filling_));
    filling_ = {};
    changed_.notify_all();
}

void DecodedMember::Finish(Outcome failure) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!filling_.empty()) Hand(lock);
    finished_ = true;
    failure_ = std::move(failure);
    changed_.notify_all();
}

Outcome DecodedMember::WriteTo(ByteSink& out) {
    for (;;) {
        std::vector<std::uint8_t> piece;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return finished_ || !waiting_.empty(); });
            if (waiting_.empty()) return failure_;
            piece = std::move(waiting_.front());
            waiting_.pop_front();
            changed_.notify_all();
        }
        out.Write(piece.data(), piece.size());
    }
}

bool DecodedMember::Finished() {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void DecodedMember::Abandon() {
    std::lock_guard<std::mutex> lock(mutex_);
    abandoned_ = true;
    waiting_.clear();
    changed_.notify_all();
}

DecodedQueue::DecodedQueue(int jobs, int archiveFd, std::uint64_t archiveSize)
    : jobs_(jobs < 1 ? 1 : static_cast<std::size_t>(jobs)), archiveFd_(archiveFd), archiveSize_(archiveSize) {
    if (jobs_ == 1) return;
    try {
        // One worker to begin with, more as the writer finds itself waiting.
        pool_ = std::make_unique<TaskPool>(1, static_cast<int>(jobs_));
    } catch (const std::system_error&) {
        // No threads to be had: every member is decoded as it is written.
    }
}

DecodedQueue::~DecodedQueue() {
    for (auto& [key, pending] : pending_) pending.member->Abandon();
    pool_.reset();  // waits for the workers, which stop at their next piece
}

bool DecodedQueue::Suits(const MemberHeader& header) const {
    if (header.isDirectory || header.isSymlink) return false;
    return Small(header) || archiveFd_ >= 0;
}

std::uint64_t DecodedQueue::Cost(const MemberHeader& header, bool keepData) {
    return Small(header) ? header.packedSize + (keepData ? header.originalSize : 0) : StreamBytes;
}

bool DecodedQueue::Fits(const MemberHeader& header, bool keepData) const {
    if (pending_.empty()) return true;
    return pending_.size() < Window() && bytes_ + Cost(header, keepData) <= 2 * Limit * jobs_;
}

void DecodedQueue::Start(std::size_t key, RandomAccess& archive, const MemberHeader& header, bool forkOnly,
                         bool keepData) {
    forkOnly_ = forkOnly;
    keepData_ = keepData;
    auto member = std::make_shared<DecodedMember>(keepData ? header.originalSize : 0);
    const std::uint64_t bytes = Cost(header, keepData);
    pending_.emplace(key, Pending{member, bytes});
    bytes_ += bytes;
    if (Small(header)) {
        std::vector<std::uint8_t> packed(static_cast<std::size_t>(header.packedSize));
        packed.resize(archive.ReadAt(header.dataOffset, packed.data(), packed.size()));
        // The packed bytes alone, as if they were the archive: a short read
        // shows as a member that runs past its end, as it would in the file.
        MemberHeader inMemory = header;
        inMemory.dataOffset = 0;
        batchBytes_ += packed.size();
        batch_.push_back({std::move(member), std::move(inMemory), std::move(packed)});
        if (batch_.size() >= Batch || batchBytes_ >= BatchBytes) SubmitBatch();
        return;
    }
    SubmitBatch();  // the workers take members in archive order
    Flush();
    pool_->Submit([member, header, forkOnly, keepData, fd = archiveFd_, size = archiveSize_] {
        DescriptorAccess source(fd, size);
        DecodeInto(*member, source, header, forkOnly, keepData);
    });
}

void DecodedQueue::SubmitBatch() {
    if (batch_.empty()) return;
    closed_.push_back(std::move(batch_));
    batch_.clear();
    batchBytes_ = 0;
    if (closed_.size() >= BatchesAtOnce) Flush();
}

void DecodedQueue::Flush() {
    for (std::vector<SmallMember>& batch : closed_) {
        pool_->Submit([batch = std::move(batch), forkOnly = forkOnly_, keepData = keepData_] {
            for (const SmallMember& small : batch) {
                MemoryRandomAccess source(small.packed.data(), small.packed.size());
                DecodeInto(*small.member, source, small.header, forkOnly, keepData);
            }
        });
    }
    closed_.clear();
}

std::shared_ptr<DecodedMember> DecodedQueue::Take(std::size_t key) {
    auto found = pending_.find(key);
    // The member may wait in a batch not handed over yet.
    const auto& wanted = found->second.member;
    const auto holds = [&](const std::vector<SmallMember>& batch) {
        return std::any_of(batch.begin(), batch.end(),
                           [&](const SmallMember& small) { return small.member == wanted; });
    };
    if (holds(batch_) || std::any_of(closed_.begin(), closed_.end(), holds)) {
        SubmitBatch();
        Flush();
    }
    std::shared_ptr<DecodedMember> member = std::move(found->second.member);
    // Not decoded yet when its turn comes: the workers are behind the
    // writer, and one more helps. Small members written more slowly than
    // they are decoded keep the workers few, and their wake-ups and
    // hand-overs with them.
    if (!member->Finished()) pool_->AddThread();
    bytes_ -= found->second.bytes;
    pending_.erase(found);
    return member;
}

}  // namespace lha
