#pragma once
// Members decoded on worker threads ahead of their turn, so that the one
// thread that creates the files and reports still takes them in archive
// order. A small member is decoded whole into memory from packed bytes the
// starting thread reads; a large one is read by its worker and handed over
// in pieces, a few at a time. Workers touch only the archive's descriptor
// and memory.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lha/codec/codec.h"
#include "lha/member_header.h"
#include "lha/random_access.h"
#include "lha/task_pool.h"

namespace lha {

// One member's decoded bytes on their way from a worker to the writer.
class DecodedMember {
public:
    // A member's decoded bytes come in pieces of this size at most, and no
    // more than Waiting of them wait for the writer.
    static constexpr std::size_t Piece = 1u << 20;
    static constexpr std::size_t Waiting = 2;
    // `expected`: the member's decoded size, for the first buffer's size.
    explicit DecodedMember(std::uint64_t expected) : expected_(expected) {}

    // The writer's side: passes the bytes on to `out` as they come, up to a
    // fault if there is one, as a streaming sink would have received them.
    // Fails with the fault ("CRC error", ...).
    [[nodiscard]] Outcome WriteTo(ByteSink& out);
    // The writer wants no more: the worker stops at its next piece.
    void Abandon();
    // Whether the worker is done with it.
    bool Finished();

    // The worker's side.
    void Put(const std::uint8_t* data, std::size_t size, bool keep);
    void Finish(Outcome failure);

private:
    void Hand(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<std::uint8_t>> waiting_;
    std::vector<std::uint8_t> filling_;  // the worker's
    std::uint64_t expected_;             // decoded bytes not yet put
    bool finished_ = false, abandoned_ = false;
    Outcome failure_;
};

class DecodedQueue {
public:
    // A member up to this size, packed and decoded, is decoded whole in memory.
    static constexpr std::uint64_t Limit = 1u << 20;
    // With `jobs` of 1 (or no threads to be had) nothing is decoded ahead.
    // `archive`: the archive's descriptor, read by the workers of large
    // members; -1 leaves those to the writer.
    DecodedQueue(int jobs, int archiveFd, std::uint64_t archiveSize);
    ~DecodedQueue();  // the workers abandon what was not taken
    DecodedQueue(const DecodedQueue&) = delete;
    DecodedQueue& operator=(const DecodedQueue&) = delete;

    bool Active() const { return pool_ != nullptr; }
    // How many members may be held at once: small ones go to the workers in
    // batches, so that tiny members cost few hand-overs.
    std::size_t Window() const { return Batch * 2 * jobs_; }
    bool Suits(const MemberHeader& header) const;
    // Whether the member may start now: at most Window() members, and two
    // MiB per thread of packed and decoded bytes (three for a large member),
    // are held at once; with none held, any may.
    bool Fits(const MemberHeader& header, bool keepData) const;
    // Reads a small member's packed bytes from `archive` now. `keepData`:
    // false when only the check matters (t).
    void Start(std::size_t key, RandomAccess& archive, const MemberHeader& header, bool forkOnly, bool keepData);
    bool Has(std::size_t key) const { return pending_.count(key) != 0; }
    std::shared_ptr<DecodedMember> Take(std::size_t key);

private:
    static constexpr std::size_t Batch = 8;
    static constexpr std::size_t BatchesAtOnce = 4;
    static constexpr std::uint64_t BatchBytes = 128 * 1024;

    struct Pending {
        std::shared_ptr<DecodedMember> member;
        std::uint64_t bytes;
    };
    struct SmallMember {
        std::shared_ptr<DecodedMember> member;
        MemberHeader header;  // its data at offset 0 of `packed`
        std::vector<std::uint8_t> packed;
    };
    // Closes the batch of small members gathered so far: a worker takes it
    // with the next few, so that workers ahead of the writer wake to several
    // batches at a time rather than to each.
    void SubmitBatch();
    // Hands the closed batches to the workers.
    void Flush();
    static bool Small(const MemberHeader& header) { return header.originalSize <= Limit && header.packedSize <= Limit; }
    static std::uint64_t Cost(const MemberHeader& header, bool keepData);

    std::size_t jobs_;
    int archiveFd_;
    std::uint64_t archiveSize_;
    std::uint64_t bytes_ = 0;
    std::map<std::size_t, Pending> pending_;
    std::vector<SmallMember> batch_;                // not yet handed over: the last keys started
    std::vector<std::vector<SmallMember>> closed_;  // batches not yet handed over
    std::uint64_t batchBytes_ = 0;
    bool forkOnly_ = false, keepData_ = true;  // the same for every member of a run
    std::unique_ptr<TaskPool> pool_;
};

}  // namespace lha
