#pragma once
// The files to add, found by member name as the archive compares names
// (A-Z folded where names are DOS names). It holds only their indices: a
// map keyed by a copy of each name costs over a hundred bytes a file, and
// tens of thousands of files are added at once.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "lha/file_collector.h"

namespace lha {

class NameIndex {
public:
    // `files` stays where it is, and its names as they are, while indexed.
    NameIndex(const std::vector<SourceFile>& files, bool foldCase) : files_(files), foldCase_(foldCase) {}

    // The file of that member name, if one is indexed.
    [[nodiscard]] std::optional<std::size_t> Find(std::string_view name) const;
    // Indexes files[index] unless a file of its name is indexed already:
    // that one's index then.
    std::size_t Insert(std::size_t index);

private:
    static constexpr std::uint32_t Empty = UINT32_MAX;
    std::uint64_t Hash(std::string_view name) const;
    bool Same(std::string_view a, std::string_view b) const;
    // The slot holding that name, or the empty one where it would go.
    std::size_t Slot(std::string_view name) const;
    void Grow();

    const std::vector<SourceFile>& files_;
    bool foldCase_;
    std::vector<std::uint32_t> slots_;  // indices into files_; half empty at least
    std::size_t count_ = 0;
};

}  // namespace lha
