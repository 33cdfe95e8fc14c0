// Host names and their DOS names: one DOS name for every host name, and
// the host name back from it unchanged.
#include <gtest/gtest.h>

#include "platform/dos/host_names.h"

namespace kestrun {
namespace {

struct Mapping {
    const char* host;
    const char* dos;
};

const Mapping Mappings[] = {
    {"README.TXT", "README.TXT"},
    {"caf\xC3\xA9.txt", "caf\x82.txt"},                // é is 82h
    {"\xC3\x89t\xC3\xA9 \xC2\xA3", "\x90t\x82 \x9C"},  // É, £
    {"\xC2\xA0", "\xFF"},                              // the no-break space is FFh
    {"\xCE\xB2",
     "\xFE"
     "3B2\xFE"},  // beta: only typed as ß, not held
    {"\xE6\x97\xA5.txt",
     "\xFE"
     "65E5\xFE.txt"},  // outside the code page
    {"\xF0\x9F\x98\x80",
     "\xFE"
     "1F600\xFE"},                 // beyond 16 bits
    {"\xE2\x96\xA0", "\xFE\xFE"},  // the mark itself
    {"\xE2\x96\xA0"
     "41\xE2\x96\xA0",
     "\xFE\xFE"
     "41\xFE\xFE"},  // that only looks like a code
    {"a:b\\c",
     "a\xFE"
     "3A\xFE"
     "b\xFE"
     "5C\xFE"
     "c"},  // what DOS names cannot hold
    {"a*?\"<>|",
     "a\xFE"
     "2A\xFE\xFE"
     "3F\xFE\xFE"
     "22\xFE\xFE"
     "3C\xFE\xFE"
     "3E\xFE\xFE"
     "7C\xFE"},
    {"tab\there\x7F",
     "tab\xFE"
     "09\xFE"
     "here\xFE"
     "7F\xFE"},
    {"\xFF.txt",
     "\xFEx"
     "FF\xFE.txt"},  // no UTF-8: the byte
    {"\xC3(",
     "\xFEx"
     "C3\xFE("},  // a sequence cut short
    {"\xED\xA0\x80",
     "\xFEx"
     "ED\xFE\xFEx"
     "A0\xFE\xFEx"
     "80\xFE"},  // a surrogate is no character
};

TEST(HostNames, EachHostNameHasOneDosNameAndComesBackFromIt) {
    for (const Mapping& mapping : Mappings) {
        EXPECT_EQ(DosNameOf(mapping.host), mapping.dos) << mapping.host;
        EXPECT_EQ(HostNameOf(mapping.dos), mapping.host) << mapping.host;
    }
}

TEST(HostNames, TypedCodesInEitherCaseAndStrayMarksReadAsTheyMust) {
    EXPECT_EQ(HostNameOf("\xFE"
                         "65e5\xFE"),
              "\xE6\x97\xA5");
    EXPECT_EQ(HostNameOf("\xFEx"
                         "ff\xFE"),
              "\xFF");
    // A mark that begins no code stands for itself.
    EXPECT_EQ(HostNameOf("\xFE"), "\xE2\x96\xA0");
    EXPECT_EQ(HostNameOf("a\xFE"
                         "b"),
              "a\xE2\x96\xA0"
              "b");
    EXPECT_EQ(HostNameOf("\xFE"
                         "zz\xFE"),
              "\xE2\x96\xA0"
              "zz\xE2\x96\xA0");
    EXPECT_EQ(HostNameOf("\xFE"
                         "D800\xFE"),
              "\xE2\x96\xA0"
              "D800\xE2\x96\xA0");  // no surrogates
}

TEST(HostNames, TextKeepsAsciiSoPathsAndReportsConvert) {
    EXPECT_EQ(DosTextOf("C:\\caf\xC3\xA9\\a:b\r\n"), "C:\\caf\x82\\a:b\r\n");
    EXPECT_EQ(DosTextOf("\xE6\x97\xA5\xFF"),
              "\xFE"
              "65E5\xFE\xFEx"
              "FF\xFE");
    EXPECT_EQ(HostNameOf("C:\\caf\x82\\*.TXT"), "C:\\caf\xC3\xA9\\*.TXT");
}

TEST(HostNames, NamesThatCouldLeaveTheDirectoryAreNoHostNames) {
    for (const char* name : {"", ".", "..", "a/b", "/"}) EXPECT_FALSE(IsUsableHostName(name)) << name;
    EXPECT_FALSE(IsUsableHostName(std::string("a\0b", 3)));
    EXPECT_TRUE(IsUsableHostName("..."));
    EXPECT_TRUE(IsUsableHostName(HostNameOf("caf\x82.txt")));
}

}  // namespace
}  // namespace kestrun
