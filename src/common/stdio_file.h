#pragma once
// A C stream that closes itself, for the libraries (libpng) that take one.
#include <cstdio>
#include <memory>

namespace kestrun {

struct StdioFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;

}  // namespace kestrun
