#pragma once
// Small files read and compressed on worker threads ahead of their turn,
// a few at a time, so that the members still go into the archive in order
// from the one thread that writes it.
#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>

#include "lha/member_writer.h"
#include "lha/task_pool.h"

namespace lha {

class PreparedQueue {
public:
    // `jobs` threads prepare the files; with 1 each is prepared when taken.
    explicit PreparedQueue(int jobs);

    // More files wait than there are threads, so that the threads need not
    // idle behind one large file at the head; their bytes bound the memory.
    bool Full() const { return pending_.size() >= mostFiles_ || pendingBytes_ >= mostBytes_; }
    // `file` must stay where it is until its member is taken.
    void Start(std::size_t key, const SourceFile& file, const WriteSettings& settings);
    bool Has(std::size_t key) const { return pending_.count(key) != 0; }
    PreparedMember Take(std::size_t key);

    // Whether a file is prepared rather than written as it is read. One
    // thread prepares no more than a chunk, so that it streams larger files
    // in its few MiB; several prepare files of a few chunks, each on one
    // thread, rather than wait for one file's chunks at a time.
    bool Suits(const SourceFile& file) const {
        const std::uint64_t most = jobs_ == 1 ? EncodeChunkSize : PreparedLimit;
        return S_ISREG(file.info.mode) && static_cast<std::uint64_t>(file.info.size) <= most;
    }

private:
    struct Pending {
        std::future<PreparedMember> member;
        std::uint64_t bytes = 0;
    };

    std::size_t jobs_;
    std::size_t mostFiles_;
    std::uint64_t mostBytes_;
    std::uint64_t pendingBytes_ = 0;
    std::map<std::size_t, Pending> pending_;
    // Declared last, so ended first: a write that fails leaves no thread
    // reading a file.
    std::unique_ptr<TaskPool> pool_;
};

}  // namespace lha
