#pragma once
#include <string_view>

namespace kestrun {

// Matches a name against a DOS wildcard pattern the way a long-name DOS does:
// letters without regard to case, "?" one character, "*" any run of
// characters (dots included), "*.*" every name, and a pattern ending in "."
// only names without an extension.
bool MatchesDosWildcard(std::string_view pattern, std::string_view name);

// The same, letters compared exactly unless `ignoreCase`: for host names.
bool MatchesDosWildcard(std::string_view pattern, std::string_view name, bool ignoreCase);

bool HasDosWildcard(std::string_view text);

}  // namespace kestrun
