#include "lha/member_header.h"

namespace lha {

namespace {

bool FromCaseBlindSystem(char osId) { return osId == 0 || osId == 'M' || osId == '2' || osId == 'a' || osId == ' '; }

}  // namespace

std::string LocalName(const MemberHeader& header) {
    if (!FromCaseBlindSystem(header.osId)) return header.path;
    for (char c : header.path)
        if (c >= 'a' && c <= 'z') return header.path;
    std::string lowered = header.path;
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::string BaseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace lha
