/*
 * Open addressing with linear probing finds a file's index by its member name; the table holds
 * 32-bit indices, and names are read back from the caller's vector. Find and Insert both go
 * through Slot, which needs a table with a free slot: Find returns early on an unallocated one,
 * and Insert grows it first.
 */
#include "lha/name_index.h"

#include "common/ascii_case.h"

namespace lha {

std::uint64_t NameIndex::Hash(std::string_view name) const {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (char c : name) {
        // Folded just as Same folds, or equal names would start probing at different slots.
        hash ^= static_cast<unsigned char>(foldCase_ ? kestrun::AsciiLower(c) : c);
        hash *= 1099511628211u;
    }
    return hash;
}

bool NameIndex::Same(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    if (!foldCase_) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (kestrun::AsciiLower(a[i]) != kestrun::AsciiLower(b[i])) return false;
    return true;
}

std::size_t NameIndex::Slot(std::string_view name) const {
    // Sizes are 64 doubled, so the mask does the work of a modulo.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(name) & mask;; slot = (slot + 1) & mask)
        if (slots_[slot] == Empty || Same(files_[slots_[slot]].memberName, name)) return slot;
}

std::optional<std::size_t> NameIndex::Find(std::string_view name) const {
    if (slots_.empty()) return std::nullopt;
    const std::uint32_t found = slots_[Slot(name)];
    if (found == Empty) return std::nullopt;
    return found;
}

std::size_t NameIndex::Insert(std::size_t index) {
    // With 64 slots the 32nd name still fits (2 * 32 = 64); the 33rd doubles the table.
    if (2 * (count_ + 1) > slots_.size()) Grow();
    std::uint32_t& slot = slots_[Slot(files_[index].memberName)];
    if (slot != Empty) return slot;
    slot = static_cast<std::uint32_t>(index);
    ++count_;
    return index;
}

void NameIndex::Grow() {
    std::vector<std::uint32_t> old(slots_.empty() ? 64 : 2 * slots_.size(), Empty);
    old.swap(slots_);
    for (std::uint32_t index : old)
        if (index != Empty) slots_[Slot(files_[index].memberName)] = index;
}

}  // namespace lha
