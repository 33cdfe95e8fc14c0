// A file to be added gives back the path it was found by, however its
// member is named and whatever directory it shares.
#include <gtest/gtest.h>

#include <memory>

#include "lha/file_collector.h"

namespace lha::test {
namespace {

TEST(SourceFile, GivesBackThePathItWasFoundBy) {
    const struct {
        const char* host;
        const char* member;
    } cases[] = {
        {"/srv/in/d000/f0000.txt", "in/d000/f0000.txt"},  // the name the member ends in
        {"/srv/in/READ.ME", "in/read.me"},                // another name
        {"/top", "top"},                                  // in the root
        {"plain", "plain"},                               // relative, no directory
        {"/a/b/.", "b"},
        {"/a/dir", "a/dir/"},  // a directory's member
    };
    for (const auto& c : cases) {
        const SourceFile file(std::filesystem::path(c.host), c.member, {});
        EXPECT_EQ(file.hostPath(), std::filesystem::path(c.host)) << c.host;
        EXPECT_EQ(file.memberName, c.member);
        const SourceFile copy = file;
        EXPECT_EQ(copy.hostPath(), std::filesystem::path(c.host)) << c.host;
    }
    // Files of one directory share its path and keep their own names.
    const auto directory = std::make_shared<const std::string>("/srv/in");
    const SourceFile a(directory, "x.c", "in/x.c", {});
    const SourceFile b(directory, "y.c", "src/Y.C", {});
    EXPECT_EQ(a.hostPath(), "/srv/in/x.c");
    EXPECT_EQ(b.hostPath(), "/srv/in/y.c");
}

}  // namespace
}  // namespace lha::test
