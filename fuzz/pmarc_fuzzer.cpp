// -pm1- and -pm2-.
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // make_seeds.cpp writes selectors 0 and 1 for this order.
    static const std::string_view methods[] = {"-pm1-", "-pm2-"};
    return fuzz::DecodeOne(data, size, methods);
}
