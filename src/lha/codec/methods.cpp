/*
 * Looks methods up in one constant table by scanning its rows in order. Results are pointers or
 * references into that table, so they stay valid for the whole run and nobody frees them. Small
 * adapters give decoders without a dictionary argument the signature the table's function pointers
 * need.
 */
#include "lha/codec/methods.h"

#include "lha/codec/decoders.h"

namespace lha {
namespace {

// The decoders that need no dictionary size: theirs is fixed.
template <DecodeStatus (*Decoder)(ByteSource&, std::uint64_t, std::uint64_t, ByteSink&)>
DecodeStatus FixedHistory(int, ByteSource& in, std::uint64_t packedSize, std::uint64_t originalSize, ByteSink& out) {
    return Decoder(in, packedSize, originalSize, out);
}

// A directory has no data; one that claims some is not a directory entry.
DecodeStatus DecodeDirectory(int, ByteSource&, std::uint64_t, std::uint64_t originalSize, ByteSink&) {
    return originalSize == 0 ? DecodeStatus::Ok : DecodeStatus::Corrupt;
}

constexpr Method Methods[] = {
    {"-lh0-", 0, FixedHistory<CopyStored>},
    {"-lz4-", 0, FixedHistory<CopyStored>},
    {"-pm0-", 0, FixedHistory<CopyStored>},
    {"-lhd-", 0, DecodeDirectory, 0, true},
    {"-lh1-", 12, FixedHistory<DecodeAdaptiveHuffman>},
    {"-lh4-", 12, DecodeStaticHuffman},
    {"-lh5-", 13, DecodeStaticHuffman, 5},
    {"-lh6-", 15, DecodeStaticHuffman, 6},
    {"-lh7-", 16, DecodeStaticHuffman, 7},
    // A 1 MiB history: the largest position code it may send is 20.
    {"-lhx-", 20, DecodeStaticHuffman},
    {"-lk7-", 16, FixedHistory<DecodeLk7>, 0, false, "-lh7-"},
    {"-pm1-", 14, FixedHistory<DecodePm1>},
    {"-pm2-", 13, FixedHistory<DecodePm2>},
    {"-lzs-", 11, FixedHistory<DecodeLzs>},
    {"-lz5-", 12, FixedHistory<DecodeLz5>},
};

// Dereferences unchecked, so `id` must be a row of the table: removing or renaming -lh0-, -lh5- or
// -lhd- there breaks the callers below.
const Method& Find(std::string_view id) { return *FindMethod(id); }

}  // namespace

const Method* FindMethod(std::string_view id) {
    for (const Method& method : Methods)
        if (method.id == id) return &method;
    return nullptr;
}

const Method& EncodedMethod(int number) {
    for (const Method& method : Methods)
        if (number != 0 && method.encoderNumber == number) return method;
    return Find("-lh5-");
}

const Method& StoredMethod() { return Find("-lh0-"); }
const Method& DirectoryMethod() { return Find("-lhd-"); }

const Method* MethodOfDosLk7Archiver(std::string_view id) {
    for (const Method& method : Methods)
        if (!method.readFrom.empty() && method.readFrom == id) return &method;
    return nullptr;
}

bool IsPmarcMethod(std::string_view id) { return id.substr(0, 3) == "-pm"; }

}  // namespace lha
