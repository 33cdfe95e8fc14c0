// The classic command line: switches in both spellings, glued switches,
// base directories and the default extension.
#include <gtest/gtest.h>

#include "lha/command_line.h"

namespace lha {
namespace {

// Each test hands an argument list to ParseCommandLine through Parse and compares the fields of
// the CommandLine that comes back. The dos flag decides which spellings count as switches, and ok
// says whether parsing should succeed: an Outcome that tests false means success, hence the
// negation. A mismatch is a non-fatal EXPECT and the line is returned even after a refusal, so
// tests of refusals simply drop it.
CommandLine Parse(const std::vector<std::string>& arguments, bool dos, bool ok = true) {
    CommandLine line;
    const Outcome failure = ParseCommandLine(arguments, dos, line);
    EXPECT_EQ(!failure, ok) << (failure ? failure->what() : "");
    return line;
}

TEST(CommandLine, GluedSwitchesInBothSpellings) {
    for (const char* backup : {"/r2x1", "-r2x1", "/R2X1"}) {
        CommandLine line = Parse({"a", backup, "a:\\DISK.LZH", "c:\\"}, true);
        EXPECT_EQ(line.recursion, 2) << backup;
        EXPECT_TRUE(line.withPaths) << backup;
        ASSERT_EQ(line.groups.size(), 1u);
        EXPECT_EQ(line.groups[0].base, "c:\\");
        EXPECT_TRUE(line.groups[0].names.empty());
    }
    CommandLine host = Parse({"a", "/r2x1", "-r2", "-x1", "f"}, false);
    EXPECT_EQ(host.archive, "/r2x1.lzh") << "a slash starts a path on the host";
    EXPECT_EQ(host.recursion, 2);
}

TEST(CommandLine, MethodLevelAndStoreSwitches) {
    // A row lists all four fields, so it also checks that its switch leaves the others at method
    // 5, level 1, store 0 and optimal false. For example, -ox sets optimal but keeps method 5.
    struct Case {
        std::string switches;
        int method, level, store;
        bool optimal;
    } cases[] = {
        {"-o5", 5, 1, 0, false}, {"-o6", 6, 1, 0, false}, {"/o7", 7, 1, 0, false},
        {"-ox", 5, 1, 0, true},  {"-h0", 5, 0, 0, false}, {"/h2", 5, 2, 0, false},
        {"-z1", 5, 1, 1, false}, {"-z2", 5, 1, 2, false}, {"-zGZ", 5, 1, 2, false},
    };
    for (const Case& c : cases) {
        CommandLine line = Parse({"a", c.switches, "ARC"}, true);
        EXPECT_EQ(line.method, c.method) << c.switches;
        EXPECT_EQ(line.headerLevel, c.level) << c.switches;
        EXPECT_EQ(line.store, c.store) << c.switches;
        EXPECT_EQ(line.optimal, c.optimal) << c.switches;
    }
}

TEST(CommandLine, RefusesWhatItCannotDo) {
    Parse({"i", "c:\\arc\\OLD.LZH", "d:\\out\\"}, true, false);
    Parse({"add", "x"}, true, false);
    Parse({"a", "-q", "x"}, false, false);
    Parse({"a", "-h3", "x"}, false, false);
    Parse({"a", "-o1", "x"}, false, false);
    Parse({"l"}, false, false);
}

TEST(CommandLine, ArchiveExtensionAndNameGroups) {
    EXPECT_EQ(Parse({"a", "TOOLS"}, true).archive, "TOOLS.LZH");
    EXPECT_EQ(Parse({"a", "tools"}, false).archive, "tools.lzh");
    EXPECT_EQ(Parse({"l", "LHA213.EXE"}, true).archive, "LHA213.EXE");
    // The dot in v1.0 belongs to a directory and must not pass for an extension, so ARC still gets
    // .LZH.
    EXPECT_EQ(Parse({"l", "c:\\v1.0\\ARC"}, true).archive, "c:\\v1.0\\ARC.LZH");
    // An argument ending in a backslash opens a new group, and the names after it belong to that
    // group until the next base.
    CommandLine line = Parse({"x", "WORK", "c:\\BIN\\", "*.EXE", "c:\\DOC\\", "*.TXT", "*.DOC"}, true);
    ASSERT_EQ(line.groups.size(), 2u);
    EXPECT_EQ(line.groups[0].base, "c:\\BIN\\");
    EXPECT_EQ(line.groups[1].names, (std::vector<std::string>{"*.TXT", "*.DOC"}));
    CommandLine loose = Parse({"d", "c:\\OLD.LZH", "A.TXT", "B.TXT"}, true);
    ASSERT_EQ(loose.groups.size(), 1u);
    EXPECT_EQ(loose.groups[0].base, "");
    EXPECT_EQ(loose.groups[0].names.size(), 2u);
}

}  // namespace
}  // namespace lha
