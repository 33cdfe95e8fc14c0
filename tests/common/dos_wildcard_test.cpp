/*
 * Runs a table of patterns and names through MatchesDosWildcard and compares each answer with the
 * expected one, covering letter case, missing dots and text left over at the end.
 */
#include "common/dos_wildcard.h"

#include <gtest/gtest.h>

namespace kestrun {
namespace {

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(DosWildcard, MatchesAsALongNameDosDoes) {
    // A dot in a pattern does not demand one in the name: "*.*" takes README and "MAIN.*" takes
    // MAIN. "*." takes only names without an extension, so main.c fails.
    const WildcardCase cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.b.txt", true},
        {"*.TXT", "notes.txt", true},
        {"*.TXT", "a.b.txt", true},
        {"*.TXT", "notes.txt.bak", false},
        {"?.C", "a.c", true},
        {"?.C", "ab.c", false},
        {"lha.exe", "LHA.EXE", true},
        {"LHA.EXE", "lha.exe.old", false},
        {"*.", "MAKEFILE", true},
        {"*.", "main.c", false},
        {"MAIN.*", "MAIN", true},
        {"MAIN.*", "main.cpp", true},
        {"A*B", "AxyzB", true},
        {"A*B", "AxyzBc", false},
        {"*", "anything.at.all", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesDosWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

}  // namespace
}  // namespace kestrun
