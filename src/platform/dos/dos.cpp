// Construction and the operations named after DOS services, which raise the
// program's error numbers as TrapError.
#include "platform/dos/dos.h"
#include "platform/dos/host_names.h"

#include <unistd.h>

#include <system_error>

#include "common/dos_wildcard.h"
#include "platform/dos/resolve.h"

namespace kestrun {

namespace fs = std::filesystem;
using namespace dos_detail;

namespace {

// Plain ranges keep the test independent of the locale and of char's sign, so accented letters are
// not drive letters.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The names of `start` below the drive root that holds it; the start stays
// at the deepest directory this DOS can name.
std::vector<std::string> NamesBelow(const fs::path& root, const fs::path& start) {
    std::vector<std::string> names;
    for (const auto& part : start.lexically_relative(root)) {
        const std::string name = part.string();
        // A start equal to the root has the relative path ".", which leaves the list empty, and an
        // empty list stands for the root.
        if (name.empty() || name == ".") break;
        names.push_back(DosNameOf(name));
    }
    return names;
}

// The most specific drive that holds the start directory.
std::optional<char> DriveHolding(const Dos::DriveTable& table, const fs::path& start) {
    std::optional<char> best;
    std::size_t bestDepth = 0;
    for (int index = 0; index < 26; ++index) {
        std::error_code error;
        // The start is canonical already, so each root is made canonical too; otherwise a root
        // reached through a link would not match. Drives whose directory is missing are passed
        // over.
        const fs::path root = table[index].empty() ? fs::path() : fs::canonical(table[index], error);
        if (root.empty() || error || !LiesWithin(start, root)) continue;
        const auto depth = static_cast<std::size_t>(std::distance(root.begin(), root.end()));
        // Depth counts path parts, the leading "/" included: /home/me has 3 and /home/me/work has
        // 4, so the second wins for a start inside it. On a tie the earlier letter stays.
        if (!best || depth > bestDepth) best = static_cast<char>('A' + index), bestDepth = depth;
    }
    return best;
}

// Gives 'C' even when no drive is mapped, so the current drive is a letter in any case.
char FallbackDrive(const Dos::DriveTable& table) {
    if (!table['C' - 'A'].empty()) return 'C';
    for (int index = 0; index < 26; ++index)
        if (!table[index].empty()) return static_cast<char>('A' + index);
    return 'C';
}

}  // namespace

// The state is held by shared_ptr, so copies of a Dos share one current drive and one set of
// directories.
Dos::Dos(DriveTable drives, const fs::path& startDirectory) : state_(std::make_shared<State>()) {
    state_->table = std::move(drives);
    std::error_code error;
    const fs::path start = fs::canonical(startDirectory, error);
    const auto drive = error ? std::nullopt : DriveHolding(state_->table, start);
    if (!drive) {
        state_->currentDrive = FallbackDrive(state_->table);
        // The name lists are still empty here, so each drive starts at its root.
        return;
    }
    state_->currentDrive = *drive;
    const fs::path root = fs::canonical(state_->table[DriveIndex(*drive)], error);
    if (!error) state_->current[DriveIndex(*drive)] = NamesBelow(root, start);
}

char Dos::currentDrive() const { return state_->currentDrive; }
const Dos::DriveTable& Dos::drives() const { return state_->table; }

void Dos::MakeDriveCurrent(std::string_view drive) {
    if (drive.empty()) return;
    // Checked before DriveOfText so that "1:" gives IllegalFunctionCall rather than a drive error.
    if (!IsLetter(drive.front())) throw TrapError{error_number::IllegalFunctionCall};
    const char letter = DriveOfText(*state_, drive);
    try {
        // Called for its check alone. The drive changes only after it succeeds, so a failure
        // leaves the old one current.
        ReadyRoot(*state_, letter);
    } catch (const ResolveFailure& failure) {
        if (failure.failure == Failure::DiskFault) throw TrapError{error_number::DeviceIoError};
        throw TrapError{failure.failure == Failure::NotReady ? error_number::DiskNotReady
                                                             : error_number::DeviceUnavailable};
    }
    state_->currentDrive = letter;
}

// Sets the directory of the drive the path names. Neither the current drive nor the host process's
// working directory changes.
void Dos::ChangeDirectory(std::string_view path) {
    try {
        // Thrown into the handler below, so an empty path ends as PathNotFound like a missing one.
        if (path.empty()) throw ResolveFailure{Failure::NotFound};
        const Target target = ResolveTarget(*state_, path);
        Location location = target.directory;
        if (!target.name.empty()) {
            const auto entry = FindTargetEntry(target);
            if (!entry) throw ResolveFailure{Failure::NotFound};
            // A file where a directory was meant is the access error, whose
            // message says just that.
            if (entry->kind != EntryKind::Directory) throw ResolveFailure{Failure::Denied};
            location = Enter(location, *entry);
        }
        // On a directory, X_OK asks for the right to search it, without which no name in it could
        // be reached.
        if (::access(location.host.c_str(), X_OK) != 0) throw ResolveFailure{Failure::Denied};
        // Stored last, so any failure above leaves the drive's old directory in force.
        state_->current[DriveIndex(location.drive)] = location.names;
    } catch (const ResolveFailure& failure) {
        if (failure.failure == Failure::NotReady) throw TrapError{error_number::DiskNotReady};
        if (failure.failure == Failure::DiskFault) throw TrapError{error_number::DeviceIoError};
        throw TrapError{failure.failure == Failure::Denied ? error_number::PathFileAccessError
                                                           : error_number::PathNotFound};
    }
}

// Answers from the remembered names without touching the host, so a mapped drive gives its
// directory even when it is not ready.
std::string Dos::CurrentDirectory(std::string_view drive) {
    if (!drive.empty() && !IsLetter(drive.front())) throw TrapError{error_number::IllegalFunctionCall};
    const char letter = DriveOfText(*state_, drive);
    if (state_->table[DriveIndex(letter)].empty()) throw TrapError{error_number::DeviceUnavailable};
    const auto& names = state_->current[DriveIndex(letter)];
    // Root and host path stay empty, as the text is built from the letter and the names.
    return Location{letter, {}, {}, names}.DosText();
}

std::string Dos::FindFirst(std::string_view pattern) {
    try {
        const Target target = ResolveTarget(*state_, pattern);
        if (target.name.empty()) return {};
        const auto isOrdinaryFile = [](const HostEntry& entry) {
            return entry.kind == EntryKind::File && !IsHiddenName(entry.name);
        };
        // A plain name is looked up directly and needs no listing of the directory.
        if (!HasDosWildcard(target.name)) {
            const auto entry = FindTargetEntry(target);
            return entry && isOrdinaryFile(*entry) ? entry->dosName : std::string();
        }
        // The first match in the order of ListHostEntries is the answer; the pattern is tested
        // against the DOS name.
        for (const auto& entry : ListHostEntries(target.directory.host, target.directory.root))
            if (isOrdinaryFile(entry) && MatchesDosWildcard(target.name, entry.dosName)) return entry.dosName;
        return {};
    } catch (const ResolveFailure& failure) {
        // Only drive, disk and file name failures raise an error. A missing or closed directory
        // counts as no match and gives an empty text.
        switch (failure.failure) {
        case Failure::Unholdable: throw TrapError{error_number::BadFileName};
        case Failure::NoDrive: throw TrapError{error_number::DeviceUnavailable};
        case Failure::NotReady: throw TrapError{error_number::DiskNotReady};
        case Failure::DiskFault: throw TrapError{error_number::DeviceIoError};
        case Failure::NotFound:
        case Failure::Denied: break;
        }
        return {};  // no directory there holds no file either
    }
}

}  // namespace kestrun
