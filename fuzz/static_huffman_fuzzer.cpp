// -lh4- .. -lh7-.
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Keep this order in step with StaticHuffmanSelector, which returns these indexes.
    static const std::string_view methods[] = {"-lh4-", "-lh5-", "-lh6-", "-lh7-"};
    return fuzz::DecodeOne(data, size, methods);
}
