// Stored members and directories.
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The seeds use selector 0 for -lh0-, so it must stay first.
    static const std::string_view methods[] = {"-lh0-", "-lz4-", "-pm0-", "-lhd-"};
    return fuzz::DecodeOne(data, size, methods);
}
