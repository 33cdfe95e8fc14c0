#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos/dos.h"

namespace kestrun {

struct CommandContext;

// Where a path's last separator splits it: "c:\a\b.txt" gives "c:\a" and
// "b.txt", "c:b.txt" gives "c:" and "b.txt", "\b.txt" gives "\" and "b.txt".
std::pair<std::string, std::string> SplitLastName(std::string_view path);

// A name in a listed directory: "C:\" and "A.TXT" give "C:\A.TXT".
std::string JoinDos(std::string_view directory, std::string_view name);

// The name a wildcard template gives a name, as REN and COPY use it:
// "?" keeps the character at its place, "*" the rest of the part, the base
// name and the extension each on their own ("*.bak" on "notes.txt" gives
// "notes.bak").
std::string ApplyNameTemplate(std::string_view name, std::string_view pattern);

// Whether a path names a whole directory ("", "c:", "..", "c:\docs").
bool NamesDirectory(Dos& dos, std::string_view path);

// Lists what a path names, as DIR does; only files unless `withDirectories`.
// A drive that is not ready raises DosError for the "Abort, Retry, Fail?";
// any other failure returns its DOS code.
int ListFiles(CommandContext& context, std::string_view path, DirectoryListing& listing, bool withDirectories);

// A DOS code of the file services that means a drive is not ready is raised
// as DosError, for the "Abort, Retry, Fail?"; any other is returned.
int RaiseIfNotReady(int code);

}  // namespace kestrun
