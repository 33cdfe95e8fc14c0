// MEM: the host's memory laid out as DOS's memory summary. The first
// megabyte is the machine's own (conventional and reserved memory); the
// rest of the host's memory is shown as extended memory.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/shell/builtin_programs.h"
#include "platform/shell/dos_format.h"

namespace kestrun {
namespace {

constexpr std::uint64_t ConventionalKilobytes = 640;
constexpr std::uint64_t ReservedKilobytes = 384;
constexpr std::size_t Column = 11;

std::string Kilobytes(std::uint64_t value) { return Pad(WithCommas(value) + "K", Column, true); }

std::string Row(const std::string& label, std::uint64_t total, std::uint64_t used, std::uint64_t free) {
    return Pad(label, 16) + "  " + Kilobytes(total) + "   " + Kilobytes(used) + "   " + Kilobytes(free) + "\r\n";
}

// The widths and gaps repeat those of Row, so that the dashes line up with its columns.
std::string Rule() {
    const std::string column(Column, '-');
    return std::string(16, '-') + "  " + column + "   " + column + "   " + column + "\r\n";
}

// Reads the number after "name:". For "MemTotal:  8000000 kB" the stream skips the blanks and
// stops at the space before kB, giving 8000000. A missing name, or text that is no number, gives
// 0.
std::uint64_t Field(std::string_view meminfo, std::string_view name) {
    const std::size_t at = meminfo.find(std::string(name) + ":");
    if (at == std::string_view::npos) return 0;
    std::istringstream value{std::string(meminfo.substr(at + name.size() + 1, 32))};
    std::uint64_t kilobytes = 0;
    value >> kilobytes;
    return kilobytes;
}

}  // namespace

HostMemory ParseMeminfo(std::string_view meminfo) {
    HostMemory memory;
    memory.totalKilobytes = Field(meminfo, "MemTotal");
    const std::uint64_t available = Field(meminfo, "MemAvailable");
    // Zero for MemAvailable is taken as a missing line, and MemFree stands in. The cap keeps free
    // memory from exceeding the total.
    memory.freeKilobytes = std::min(memory.totalKilobytes, available ? available : Field(meminfo, "MemFree"));
    return memory;
}

std::string MemoryReport(const HostMemory& memory) {
    // The first megabyte always stands as a DOS machine's; a tiny host cannot shrink it.
    const std::uint64_t total = std::max(memory.totalKilobytes, ConventionalKilobytes + ReservedKilobytes);
    // At least 640 free and at least 384 used keep the subtractions in the Extended row from going
    // below zero, where these unsigned values would wrap. The total is at least 1024, so the lower
    // bound never passes the upper one.
    const std::uint64_t free = std::clamp(memory.freeKilobytes, ConventionalKilobytes, total - ReservedKilobytes);
    const std::uint64_t used = total - free;
    std::string report = "\r\n";
    report += Pad("Memory Type", 16) + "  " + Pad("Total", Column, true) + "  =" + Pad("Used", Column, true) + "  +" +
              Pad("Free", Column, true) + "\r\n";
    report += Rule();
    report += Row("Conventional", ConventionalKilobytes, 0, ConventionalKilobytes);
    report += Row("Upper", 0, 0, 0);
    report += Row("Reserved", ReservedKilobytes, ReservedKilobytes, 0);
    // With 8,000,000K in total and 5,000,000K free, 3,000,000K are used, and this row gets
    // 7,998,976K as its total, 2,999,616K used and 4,999,360K free.
    report += Row("Extended (XMS)", total - ConventionalKilobytes - ReservedKilobytes, used - ReservedKilobytes,
                  free - ConventionalKilobytes);
    report += Rule();
    report += Row("Total memory", total, used, free);
    report += "\r\n";
    report += Row("Total under 1 MB", ConventionalKilobytes, 0, ConventionalKilobytes);
    report += "\r\n";
    report += "Largest executable program size   " + Kilobytes(ConventionalKilobytes) + " (" +
              WithCommas(ConventionalKilobytes * 1024) + " bytes)\r\n";
    report += "Largest free upper memory block   " + Kilobytes(0) + " (0 bytes)\r\n";
    return report;
}

int RunMemProgram(ProgramContext& context) {
    std::ifstream file("/proc/meminfo");
    // A file that cannot be opened leaves this text empty; the fields are then 0 and the report
    // shows a machine of 1024K with 640K free.
    const std::string meminfo{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    context.out(MemoryReport(ParseMeminfo(meminfo)));
    return 0;
}

}  // namespace kestrun
