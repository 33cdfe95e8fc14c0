#pragma once
// A temporary directory tree whose folders serve as drives.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/dos/dos.h"

namespace kestrun::testing {

namespace fs = std::filesystem;

class DosTree : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrun-dos-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(root_, fs::perms::all, ignored);
        fs::remove_all(root_, ignored);
    }

    const fs::path& root() const { return root_; }
    fs::path Dir(const std::string& relative) {
        fs::create_directories(root_ / relative);
        return root_ / relative;
    }
    fs::path File(const std::string& relative, const std::string& contents = "x") {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << contents;
        return root_ / relative;
    }
    std::string Contents(const std::string& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Exists(const std::string& relative) const {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(root_ / relative, ignored));
    }
    // Maps a letter to a folder under the root, made unless told otherwise.
    void Map(char letter, const std::string& relative, bool make = true) {
        if (make) Dir(relative);
        table_[letter - 'A'] = root_ / relative;
    }
    // C: and D: are drives, A: is mapped to a folder that is not there (an
    // empty floppy drive), every other letter is unmapped.
    void MapUsualDrives() {
        Map('C', "c");
        Map('D', "d");
        Map('A', "floppy", false);
    }
    Dos MakeDos(const std::string& start) const { return Dos(table_, root_ / start); }
    const Dos::DriveTable& drives() const { return table_; }

private:
    fs::path root_;
    Dos::DriveTable table_{};
};

// The error number an operation raises for the traps, or 0 when it raises none.
inline int RaisedNumber(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const TrapError& error) {
        return error.number;
    }
    return 0;
}

// The DOS code a path resolution raises, or 0 when it raises none.
inline int RaisedCode(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const DosError& error) {
        return error.code;
    }
    return 0;
}

// Runs `check` as a user without special rights (the nobody user when the
// tests run as root, who may read anything) and gives back what it returned.
inline int AsOrdinaryUser(const std::function<int()>& check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(255);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

}  // namespace kestrun::testing
