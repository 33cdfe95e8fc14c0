#pragma once
// Members decoded into memory on worker threads ahead of their turn, a few
// at a time, so that the one thread that creates the files and reports
// still takes them in archive order. The workers see only bytes in memory:
// the packed data is read by the thread that starts them.
#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lha/member_header.h"
#include "lha/random_access.h"
#include "lha/task_pool.h"

namespace lha {

// What decoding gave: on failure `data` holds what came before the fault,
// as a streaming sink would have received it.
struct DecodedMember {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> data;
};

class DecodedQueue {
public:
    // A member larger than this, packed or decoded, is decoded as it is written.
    static constexpr std::uint64_t kLimit = 1u << 20;
    // With `jobs` of 1 (or no threads to be had) nothing is decoded ahead.
    explicit DecodedQueue(int jobs);

    bool Active() const { return pool_ != nullptr; }
    static bool Suits(const MemberHeader& header) {
        return !header.isDirectory && !header.isSymlink && header.originalSize <= kLimit &&
               header.packedSize <= kLimit;
    }
    // Whether another member may start: at most two per thread, and two
    // MiB per thread of their packed and decoded bytes, are held at once.
    bool Full() const {
        return pending_.size() >= 2 * jobs_ || (!pending_.empty() && bytes_ + 2 * kLimit > 2 * kLimit * jobs_);
    }
    // Reads the member's packed bytes from `archive` now. `keepData`: false
    // when only the check matters (t).
    void Start(std::size_t key, RandomAccess& archive, const MemberHeader& header, bool forkOnly, bool keepData);
    bool Has(std::size_t key) const { return pending_.count(key) != 0; }
    DecodedMember Take(std::size_t key);

private:
    struct Pending {
        std::future<DecodedMember> result;
        std::uint64_t bytes;
    };
    std::size_t jobs_;
    std::uint64_t bytes_ = 0;
    std::map<std::size_t, Pending> pending_;
    // Declared last, so ended first: no worker outlives what it decodes into.
    std::unique_ptr<TaskPool> pool_;
};

}  // namespace lha
