#pragma once
#include <string>

namespace kestrun {

// Drive, ":\\", the directory and "\\" when it is not empty, then the name.
inline std::string BuiltPath(const std::string& drive, const std::string& dir, const std::string& name) {
    return dir.empty() ? drive + ":\\" + name : drive + ":\\" + dir + "\\" + name;
}

}  // namespace kestrun
