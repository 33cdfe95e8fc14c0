/*
 * The default name match: DOS wildcards, with case handled as the environment says.
 */
#include "lha/environment.h"

#include "common/dos_wildcard.h"

namespace lha {

bool Environment::nameMatches(std::string_view pattern, std::string_view name) const {
    return kestrun::MatchesDosWildcard(pattern, name, caseInsensitiveNames());
}

}  // namespace lha
