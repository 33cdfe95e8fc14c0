#pragma once
#include <cstdint>
#include <string_view>

namespace kestrun {

class Dos;

// The file steps a copy and a single-member extraction take: DOS codes as
// the file services give them (0 = success), for the caller to test. They
// take no abort and raise nothing, so no trap is involved.
class MachineFiles {
public:
    explicit MachineFiles(Dos& dos) : dos_(dos) {}

    int Open(std::string_view path, int& handle);
    int Create(std::string_view path, int& handle);
    int Read(int handle, void* buffer, int count, int& done);
    int Write(int handle, const void* buffer, int count, int& done);
    int Close(int handle);
    int GetDateTime(int handle, std::uint16_t& date, std::uint16_t& time);
    int SetDateTime(int handle, std::uint16_t date, std::uint16_t time);
    int Delete(std::string_view path);

    // Whether two DOS paths reach one host file; false when either cannot be
    // reached.
    bool SameFile(std::string_view first, std::string_view second);

private:
    Dos& dos_;
};

}  // namespace kestrun
