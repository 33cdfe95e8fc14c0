/*
 * Derives names from a stored path: LocalName lower-cases it for certain OS IDs, and BaseName
 * keeps what follows the last slash.
 */
#include "lha/member_header.h"

#include "common/ascii_case.h"

namespace lha {

namespace {

bool FromCaseBlindSystem(char osId) { return osId == 0 || osId == 'M' || osId == '2' || osId == 'a' || osId == ' '; }

}  // namespace

std::string LocalName(const MemberHeader& header) {
    if (!FromCaseBlindSystem(header.osId)) return header.path;
    // A single lower-case letter anywhere, directories included, keeps the whole path:
    // "DIR/Readme" stays, "DIR/README" becomes "dir/readme".
    for (char c : header.path)
        if (c >= 'a' && c <= 'z') return header.path;
    return kestrun::LowerCased(header.path);
}

std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace lha
