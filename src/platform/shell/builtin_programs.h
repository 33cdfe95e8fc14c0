#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/shell/shell.h"

namespace kestrun {

// The archiver: lha::Run on the virtual DOS.
int RunLhaProgram(ProgramContext& context);

// MEM: the memory summary of the host, in the layout of DOS's.
int RunMemProgram(ProgramContext& context);

// Host memory in kilobytes, from a /proc/meminfo text.
struct HostMemory {
    std::uint64_t totalKilobytes = 0;
    std::uint64_t freeKilobytes = 0;
};
HostMemory ParseMeminfo(std::string_view meminfo);
std::string MemoryReport(const HostMemory& memory);

}  // namespace kestrun
