// -lhx- and -lk7-: the block layout with a larger history or other match codes.
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string_view methods[] = {"-lhx-", "-lk7-"};
    return fuzz::DecodeOne(data, size, methods);
}
