// Member names: made safe for the terminal and for the file system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common/dos_time.h"
#include "lha/display_name.h"
#include "lha/dos_time.h"
#include "lha/member_extractor.h"

namespace lha {
namespace {

TEST(DisplayName, LetsNoControlCharacterThrough) {
    struct Case {
        std::string stored, shown;
    } cases[] = {
        {"plain.txt", "plain.txt"},
        {"\x1b[2Jwipe", "\\x1B[2Jwipe"},
        {"bell\a", "bell\\x07"},
        {"del\x7f", "del\\x7F"},
        {"c1\xc2\x9b"
         "31m",
         "c1\\xC2\\x9B31m"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"sjis\x93\xfa", "sjis\\x93\\xFA"},
        {"cut\xe2\x82", "cut\\xE2\\x82"},
        {"evil\xe2\x80\xaetxt.exe", "evil\\xE2\\x80\\xAEtxt.exe"},
        {"iso\xe2\x81\xa6x\xe2\x81\xa9", "iso\\xE2\\x81\\xA6x\\xE2\\x81\\xA9"},
        {"mark\xe2\x80\x8f", "mark\\xE2\\x80\\x8F"},
        {"dash\xe2\x80\x94ok", "dash\xe2\x80\x94ok"},
        {"half\xed\xa0\x80", "half\\xED\\xA0\\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayName(c.stored), c.shown) << c.shown;
}

TEST(SafeComponents, StaysInsideTheExtractionDirectory) {
    struct Case {
        std::string stored;
        bool accepted;
        std::vector<std::string> parts;
    } cases[] = {
        {"a/b/c.txt", true, {"a", "b", "c.txt"}},
        {"/etc/passwd", true, {"etc", "passwd"}},
        {"C:\\AUTOEXEC.BAT", true, {"AUTOEXEC.BAT"}},
        {"c:/x/./y", true, {"x", "y"}},
        {"dir\\file", true, {"dir", "file"}},
        {"../evil", false, {}},
        {"a/../../evil", false, {}},
        {"a\\..\\evil", false, {}},
        {"/", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        std::string why;
        EXPECT_EQ(SafeComponents(c.stored, parts, why), c.accepted) << c.stored;
        if (c.accepted) {
            EXPECT_EQ(parts, c.parts) << c.stored;
        }
    }
}

TEST(DosTime, KeepsEvenSecondsOfLocalTime) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(ToDosTime(1614834368), 0x526428C4u);  // 2021-03-04 05:06:08
    EXPECT_EQ(FromDosTime(0x526428C4u), 1614834368);
    EXPECT_EQ(FromDosTime(ToDosTime(1614834369)), 1614834368);
    EXPECT_EQ(ToDosTime(0), 0x00210000u);  // before 1980: the earliest DOS date
}

// Stamps are read without mktime's look at the zone file per call; they
// must still agree with mktime in zones that change their clocks, around
// the changes and in the hours they skip or repeat, and for fields out of
// range as damaged headers hold them.
TEST(DosTime, ReadsLocalTimeAsMktimeDoes) {
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "UTC"}) {
        setenv("TZ", zone, 1);
        tzset();
        int checked = 0;
        for (int day = 0; day < 366; day += 1) {
            for (int halfHour = 0; halfHour < 48; ++halfHour) {
                std::tm fields{};
                fields.tm_year = 121;
                fields.tm_mday = 1 + day;
                fields.tm_hour = halfHour / 2;
                fields.tm_min = halfHour % 2 * 30 + 7;
                fields.tm_sec = 44;
                std::tm forMktime = fields;
                forMktime.tm_isdst = -1;
                ASSERT_EQ(LocalToUnix(fields), std::mktime(&forMktime)) << zone << " day " << day << " " << halfHour;
                ++checked;
            }
        }
        EXPECT_GT(checked, 17000);
        // Fields out of range (a day 0, month 13, minute 63) read by the one
        // rule of DOS stamps, carried over as mktime carries them.
        for (const std::uint32_t damaged : {0x52002FFFu, 0x53A0FFFFu, 0x0000BF7Du, 0xFFFFFFFFu}) {
            std::tm fields = kestrun::LocalFieldsOf(
                {static_cast<std::uint16_t>(damaged >> 16), static_cast<std::uint16_t>(damaged & 0xFFFF)});
            EXPECT_EQ(FromDosTime(damaged), std::mktime(&fields)) << zone << " " << damaged;
        }
    }
    if (before)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// The archiver's headers and the virtual DOS's files read and write stamps by
// one rule: a day or month 0 is the first, after 2107 is the last stamp.
TEST(DosTime, FollowsTheVirtualDosAtTheEdges) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(FromDosTime(0x14000000u), 631152000);  // 1990-00-00: 1990-01-01
    EXPECT_EQ(FromDosTime(0x14600000u), 636249600);  // 1990-03-00: 1990-03-01
    EXPECT_EQ(ToDosTime(4354819200), 0xFF9FBF7Du);   // 2108-01-01: 2107-12-31 23:59:58
}

}  // namespace
}  // namespace lha
