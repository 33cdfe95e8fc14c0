// Files found by member name: as the archive compares names, the first of
// a name kept, whatever the number indexed.
#include "lha/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lha::test {
namespace {

// Checks the index with two lists of names: a short one looked up with and without case folding,
// and one of thousands that makes the index grow. The helper Named turns plain names into source
// files whose position in the list is the number the index stores. Each test inserts those
// positions in order, so the smaller number marks the earlier file, and looks names up afterwards.
std::vector<SourceFile> Named(const std::vector<std::string>& names) {
    std::vector<SourceFile> files;
    for (const std::string& name : names) files.push_back({"host/" + name, name, {}});
    return files;
}

TEST(NameIndex, FindsByNameWithTheCaseFoldedOnlyForDosNames) {
    const std::vector<SourceFile> files = Named({"dir/Read.Me", "dir/read.me", "DIR/OTHER", "\xc3\x89t\xc3\xa9"});
    struct Case {
        bool fold;
        const char* name;
        std::optional<std::size_t> found;
    } cases[] = {
        {false, "dir/Read.Me", 0},
        {false, "dir/read.me", 1},
        {false, "DIR/READ.ME", std::nullopt},
        {false, "dir/other", std::nullopt},
        {true, "DIR/READ.ME", 0},
        {true, "dir/other", 2},
        {true, "\xc3\xa9t\xc3\xa9", std::nullopt},  // only A-Z fold
        {true, "dir/read.m", std::nullopt},
        {true, "", std::nullopt},
    };
    for (const Case& c : cases) {
        // Folding is fixed when the index is built, so each case fills a new one. With folding,
        // names 0 and 1 are the same name, so a lookup of either gives 0.
        NameIndex index(files, c.fold);
        for (std::size_t i = 0; i < files.size(); ++i) index.Insert(i);
        EXPECT_EQ(index.Find(c.name), c.found) << c.name << (c.fold ? " folded" : "");
    }
}

TEST(NameIndex, KeepsTheFirstOfANameAcrossGrowth) {
    // Appended: g++ 12 at -O3 warns, wrongly, of an overlap in "d" + a temporary.
    const auto name = [](int i, const char* file) {
        // The full number at the end keeps the first 5000 names distinct even when folded: 57
        // gives "d7/f57".
        return std::string("d").append(std::to_string(i % 50)).append(file).append(std::to_string(i));
    };
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i) names.push_back(name(i, "/f"));
    for (int i = 0; i < 5000; i += 7) names.push_back(name(i, "/F"));
    const std::vector<SourceFile> files = Named(names);
    NameIndex index(files, true);
    EXPECT_EQ(index.Find("d0/f0"), std::nullopt);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::size_t kept = index.Insert(i);
        // From 5000 on, the names repeat every seventh earlier one in upper case, so Insert must
        // return the earlier number: 5001 holds "d7/F7" and gives 7.
        EXPECT_EQ(kept, i < 5000 ? i : (i - 5000) * 7) << names[i];
    }
    for (std::size_t i = 0; i < 5000; ++i) ASSERT_EQ(index.Find(names[i]), i);
    EXPECT_EQ(index.Find("d0/f5000"), std::nullopt);
}

}  // namespace
}  // namespace lha::test
