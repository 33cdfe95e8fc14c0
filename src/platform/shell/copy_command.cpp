// COPY: files to a directory, to other names (wildcards as templates), to
// one file that takes them all in turn, or to a device. Each copy keeps the
// date and time of its source; a copy the disk cannot hold is removed.
#include <memory>
#include <optional>

#include "common/dos_wildcard.h"
#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"
#include "platform/shell/dos_format.h"
#include "platform/shell/dos_listing.h"
#include "platform/shell/internal_commands.h"
#include "platform/shell/output.h"

namespace kestrun {
namespace {

struct CopyRequest {
    std::string source;
    std::string destination;
};

std::optional<CopyRequest> ReadRequest(CommandContext& context) {
    std::vector<std::string> words;
    for (std::string& word : SplitWordsAndSwitches(context.tail)) {
        const std::string upper = UpperCased(word);
        if (upper == "/V" || upper == "/Y" || upper == "/-Y" || upper == "/A" || upper == "/B") continue;
        if (word.front() == '/') {
            context.Say("Invalid switch - " + word);
            return std::nullopt;
        }
        words.push_back(std::move(word));
    }
    if (words.empty() || words.size() > 2) {
        context.Say(words.empty() ? "Required parameter missing" : "Too many parameters - " + words[2]);
        return std::nullopt;
    }
    return CopyRequest{words[0], words.size() == 2 ? words[1] : std::string()};
}

// Reads a whole file through DOS; false when it cannot be opened or read.
bool ReadWhole(Dos& dos, const std::string& path, std::string& bytes, std::uint16_t& date, std::uint16_t& time) {
    int handle = 0;
    if (RaiseIfNotReady(dos.Open(path, handle)) != 0) return false;
    dos.GetDateTime(handle, date, time);
    char block[4096];
    int done = 0;
    int code = 0;
    while ((code = dos.Read(handle, block, sizeof block, done)) == 0 && done > 0) bytes.append(block, done);
    dos.Close(handle);
    return code == 0;
}

// What WriteWhole gives when the disk fills: DOS tells it by a short write.
constexpr int kDiskFull = -1;

// Writes a file through DOS with the given stamp; a short write removes it.
int WriteWhole(Dos& dos, const std::string& path, const std::string& bytes, std::uint16_t date, std::uint16_t time) {
    int handle = 0;
    const int code = RaiseIfNotReady(dos.Create(path, handle));
    if (code != 0) return code;
    int done = 0;
    const int written = dos.Write(handle, bytes.data(), static_cast<int>(bytes.size()), done);
    dos.SetDateTime(handle, date, time);
    dos.Close(handle);
    if (written == 0 && done == static_cast<int>(bytes.size())) return 0;
    dos.Delete(path);
    return written == 0 ? kDiskFull : dos_code::WriteFault;
}

std::string WriteFailure(int code, const std::string& target) {
    return code == kDiskFull ? "Insufficient disk space" : "File creation error - " + target;
}

bool SamePath(Dos& dos, const std::string& a, const std::string& b) {
    try {
        return UpperCased(dos.FullPath(a)) == UpperCased(dos.FullPath(b));
    } catch (const DosError&) {
        return false;
    }
}

// Where each source goes: the whole DOS path of its copy.
struct Destination {
    std::string directory;
    std::string nameTemplate;  // "" keeps each source's name
    bool oneFile = false;      // every source goes into the same file, in turn
    std::string For(const std::string& name) const {
        return JoinDos(directory, nameTemplate.empty() ? name : ApplyNameTemplate(name, nameTemplate));
    }
};

Destination ResolveDestination(Dos& dos, const std::string& text, std::size_t sources) {
    if (NamesDirectory(dos, text)) return {text, "", false};
    const auto [directory, name] = SplitLastName(text);
    return {directory, name, !HasDosWildcard(name) && sources > 1};
}

// One source's bytes and stamp, read whole.
struct SourceFile {
    std::string path;
    std::string bytes;
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// Copies each source in turn; returns how many were copied. Sources for a
// single file are gathered in `joined`, to be written once all are read.
std::size_t CopySources(CommandContext& context, const DirectoryListing& listing, const Destination& to, Output* device,
                        bool showNames, SourceFile& joined) {
    std::size_t copied = 0;
    for (const DirectoryEntry& entry : listing.entries) {
        SourceFile source;
        source.path = JoinDos(listing.directory, entry.name);
        if (showNames) context.Line(source.path);
        const std::string target = to.For(entry.name);
        if (!device && SamePath(context.dos, source.path, target)) {
            context.Say("File cannot be copied onto itself");
            if (to.oneFile) return 0;  // the file would be emptied before it is read
            continue;
        }
        if (!ReadWhole(context.dos, source.path, source.bytes, source.date, source.time)) {
            context.Say("Read error - " + source.path);
            continue;
        }
        if (device) {
            device->Write(source.bytes);
        } else if (to.oneFile) {
            if (copied == 0) joined = SourceFile{target, "", source.date, source.time};
            joined.bytes += source.bytes;
        } else if (const int code = WriteWhole(context.dos, target, source.bytes, source.date, source.time);
                   code != 0) {
            context.Say(WriteFailure(code, target));
            continue;
        }
        ++copied;
    }
    return copied;
}

}  // namespace

void CopyCommand(CommandContext& context) {
    const std::optional<CopyRequest> request = ReadRequest(context);
    if (!request) return;
    DirectoryListing listing;
    if (ListFiles(context, request->source, listing, false) != 0 || listing.entries.empty()) {
        context.Say("File not found - " + request->source);
        context.Line("        0 file(s) copied");
        return;
    }
    std::string error;
    std::unique_ptr<Output> device;
    if (DeviceNamed(request->destination) != Device::None) {
        device = OpenRedirection(context.console, context.dos, request->destination, false, error);
    }
    const Destination to = ResolveDestination(context.dos, request->destination, listing.entries.size());
    const bool showNames = listing.entries.size() > 1 || HasDosWildcard(request->source);
    SourceFile joined;
    std::size_t copied = CopySources(context, listing, to, device.get(), showNames, joined);
    if (to.oneFile && !device && copied > 0) {
        const int code = WriteWhole(context.dos, joined.path, joined.bytes, joined.date, joined.time);
        copied = code == 0 ? 1 : 0;
        if (code != 0) context.Say(WriteFailure(code, joined.path));
    }
    context.Line(Pad(WithCommas(copied), 9, true) + " file(s) copied");
}

}  // namespace kestrun
