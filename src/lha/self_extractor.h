#pragma once
// Self-extracting archives. The file starts with a few lines of shell that
// also begin like a DOS program ("MZ"), as LHA readers expect of one; the
// archive follows within their search range, and the extractor program
// comes last, after the end marker, where readers ignore it. Run, the shell
// lines copy the extractor out and start it on the file itself.
#include <cstdint>
#include <filesystem>
#include <string>

#include "lha/codec/failure.h"

namespace lha {

// The extractor program: beside the running executable, else in the
// installed helpers' folder relative to it.
[[nodiscard]] Outcome FindSelfExtractorStub(std::filesystem::path& path);

// The shell lines that head a self-extracting archive whose program is
// `stubSize` bytes long.
std::string SelfExtractorScript(std::uint64_t stubSize);

}  // namespace lha
