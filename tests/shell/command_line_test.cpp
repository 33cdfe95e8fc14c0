/*
 * Checks the functions that take a typed DOS line apart, feeding them plain strings and comparing
 * the pieces. Redirections, command word, switches and name templates are tried separately, so a
 * failure points at one function. Nothing here runs a command or touches a disk.
 */
#include "platform/shell/command_line.h"

#include <gtest/gtest.h>

#include "platform/shell/dos_listing.h"
#include "platform/shell/internal_commands.h"

namespace kestrun {
namespace {

TEST(SplitRedirections, TakesTargetsOutAnywhereInTheLine) {
    struct Case {
        const char* line;
        const char* command;
        const char* target;
        bool append;
    };
    // Blanks around a removed target stay in the command: "dir >> log.txt /w" keeps the one before
    // ">>" and the one before "/w". Of two targets the last wins, and a quoted ">" is plain text.
    const Case cases[] = {
        {"lha l c:\\arc\\OLD.LZH > prn", "lha l c:\\arc\\OLD.LZH ", "prn", false},
        {"dir>out.txt", "dir", "out.txt", false},
        {"dir >> log.txt /w", "dir  /w", "log.txt", true},
        {"echo a > one > two", "echo a  ", "two", false},
        {"echo \"a > b\"", "echo \"a > b\"", "", false},
    };
    for (const Case& c : cases) {
        const RedirectedLine parts = SplitRedirections(c.line);
        EXPECT_EQ(parts.command, c.command) << c.line;
        EXPECT_EQ(parts.output ? parts.output->target : "", c.target) << c.line;
        EXPECT_EQ(parts.output && parts.output->append, c.append) << c.line;
        EXPECT_TRUE(parts.error.empty()) << c.line;
    }
    EXPECT_EQ(SplitRedirections("dir >").error, "Syntax error");
    EXPECT_TRUE(SplitRedirections("dir | more").pipe);
}

TEST(SplitCommandWord, InternalNamesEndWhereNoFileNameCould) {
    struct Case {
        const char* line;
        const char* name;
        const char* tail;
    };
    const Case cases[] = {
        {"cd\\util\\lha", "cd", "\\util\\lha"},
        {"dir/w/p/oe", "dir", "/w/p/oe"},
        {"cd..", "cd", ".."},
        {"  echo.", "echo", "."},
        {"c:\\dos\\mem", "c:\\dos\\mem", ""},
        {"lha a A:\\save\\WORK.LZH c:\\docs\\*.TXT", "lha", " a A:\\save\\WORK.LZH c:\\docs\\*.TXT"},
        {"LHA.EXE/?", "LHA.EXE", "/?"},
        {"directory", "directory", ""},
    };
    for (const Case& c : cases) {
        const CommandWord word = SplitCommandWord(c.line, IsInternalCommand);
        EXPECT_EQ(word.name, c.name) << c.line;
        EXPECT_EQ(word.tail, c.tail) << c.line;
    }
}

TEST(SplitWordsAndSwitches, GluedSwitchesStandApart) {
    EXPECT_EQ(SplitWordsAndSwitches("/w/p/oe"), (std::vector<std::string>{"/w", "/p", "/oe"}));
    EXPECT_EQ(SplitWordsAndSwitches(" *.txt/w \"my docs\""), (std::vector<std::string>{"*.txt", "/w", "my docs"}));
}

TEST(ApplyNameTemplate, WildcardsKeepWhatTheyStandFor) {
    EXPECT_EQ(ApplyNameTemplate("notes.txt", "*.bak"), "notes.bak");
    // The two "?" keep "re", "port2" is taken literally, and "*" keeps "doc".
    EXPECT_EQ(ApplyNameTemplate("report.doc", "??port2.*"), "report2.doc");
    // The last dot starts the extension, so "*" keeps "a.b".
    EXPECT_EQ(ApplyNameTemplate("a.b.txt", "*.old"), "a.b.old");
    EXPECT_EQ(ApplyNameTemplate("readme", "*.txt"), "readme.txt");
    EXPECT_EQ(ApplyNameTemplate("x.txt", "new.txt"), "new.txt");
}

}  // namespace
}  // namespace kestrun
