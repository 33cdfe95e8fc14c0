#pragma once
// The extractor program at the head of a self-extracting archive.
#include <cstdint>
#include <filesystem>
#include <string>

#include "lha/random_access.h"

namespace lha {

// The stub program: beside the running executable, else where the build put it.
bool FindSelfExtractorStub(std::filesystem::path& path, std::string& error);

// Where an ELF executable's own image ends (its section table is last), so
// the archive after it is found without a search; 0 when it is no ELF file.
std::uint64_t ElfImageSize(RandomAccess& file);

}  // namespace lha
