#pragma once
// The archiver on host paths (kestrun-lha): "-" starts switches, "/"
// separates directories, names keep their case.
#include "lha/environment.h"

namespace lha {

class HostEnvironment : public Environment {
public:
    bool slashStartsSwitch() const override { return false; }
    Outcome resolve(std::string_view argument, std::filesystem::path& hostPath) override;
    std::filesystem::path currentDirectory() override;
    bool caseInsensitiveNames() const override { return false; }
    void out(std::string_view text) override;
    void err(std::string_view text) override;
};

}  // namespace lha
