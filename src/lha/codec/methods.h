#pragma once
// Every method the archiver knows, by the id its members carry: the one
// place a method is named. A new method is one more row of the table in
// methods.cpp.
#include <cstdint>
#include <string_view>

#include "lha/codec/codec.h"

namespace lha {

enum class DecodeStatus;  // a decoder's own result, decoders.h

using MethodDecoder = DecodeStatus (*)(int dictionaryBits, ByteSource& in, std::uint64_t packedSize,
                                       std::uint64_t originalSize, ByteSink& out);

struct Method {
    std::string_view id;  // "-lh5-"
    int dictionaryBits;   // the history is 2 to this power bytes; 0 for data stored as it is
    MethodDecoder decode;
    int encoderNumber = 0;     // the EncodeOptions::method that makes it; 0 for one only read
    bool isDirectory = false;  // the entry of a directory, with no data
    // An id no header holds: a member stored under `readFrom` by the one
    // DOS archiver whose method of that id is another.
    std::string_view readFrom = {};
};

// The method of `id`; nullptr for one not known.
const Method* FindMethod(std::string_view id);
// The method the encoder makes for EncodeOptions::method `number` (5, 6 or 7; -lh5- otherwise).
const Method& EncodedMethod(int number);
// The method of a file kept as it is, and of a directory's entry.
const Method& StoredMethod();
const Method& DirectoryMethod();
// The method that a member of `id` from the DOS archiver of that quirk
// really has; nullptr when it has the one its id names.
const Method* MethodOfDosLk7Archiver(std::string_view id);
// Any -pm?- id, known or not: the methods of PMarc, whose level-0 headers
// carry a comment where others keep an extended area.
bool IsPmarcMethod(std::string_view id);

}  // namespace lha
