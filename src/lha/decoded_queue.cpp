#include "lha/decoded_queue.h"

#include <system_error>
#include <utility>

#include "lha/codec/memory_streams.h"
#include "lha/member_data.h"

namespace lha {
namespace {

class DiscardSink : public ByteSink {
public:
    void Write(const std::uint8_t*, std::size_t) override {}
};

DecodedMember DecodeInMemory(MemberHeader header, const std::vector<std::uint8_t>& packed, bool forkOnly,
                             bool keepData) {
    // The packed bytes alone, as if they were the archive: a short read
    // shows as a member that runs past its end, as it would have in the file.
    header.dataOffset = 0;
    MemoryRandomAccess source(packed.data(), packed.size());
    DecodedMember decoded;
    if (keepData) decoded.data.reserve(static_cast<std::size_t>(header.originalSize));
    VectorSink kept(decoded.data);
    DiscardSink discarded;
    ByteSink& out = keepData ? static_cast<ByteSink&>(kept) : discarded;
    decoded.ok = DecodeMember(source, header, out, decoded.error, forkOnly);
    return decoded;
}

}  // namespace

DecodedQueue::DecodedQueue(int jobs) : jobs_(jobs < 1 ? 1 : static_cast<std::size_t>(jobs)) {
    if (jobs_ == 1) return;
    try {
        pool_ = std::make_unique<TaskPool>(static_cast<int>(jobs_));
    } catch (const std::system_error&) {
        // No threads to be had: every member is decoded as it is written.
    }
}

void DecodedQueue::Start(std::size_t key, RandomAccess& archive, const MemberHeader& header, bool forkOnly,
                         bool keepData) {
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(header.packedSize));
    packed.resize(archive.ReadAt(header.dataOffset, packed.data(), packed.size()));
    const std::uint64_t bytes = packed.size() + (keepData ? header.originalSize : 0);
    auto work = [header, packed = std::move(packed), forkOnly, keepData] {
        return DecodeInMemory(header, packed, forkOnly, keepData);
    };
    pending_.emplace(key, Pending{pool_->Submit(std::move(work)), bytes});
    bytes_ += bytes;
}

DecodedMember DecodedQueue::Take(std::size_t key) {
    auto found = pending_.find(key);
    DecodedMember decoded = found->second.result.get();
    bytes_ -= found->second.bytes;
    pending_.erase(found);
    return decoded;
}

}  // namespace lha
