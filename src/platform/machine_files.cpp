/*
 * Hands file calls straight to DOS and its codes straight back, outside Machine's step handling.
 * SameFile alone does work of its own, comparing the two paths on the host's file system.
 */
#include "platform/machine_files.h"

#include <filesystem>
#include <system_error>

#include "platform/dos/dos.h"

namespace kestrun {

int MachineFiles::Open(std::string_view path, int& handle) { return dos_.Open(path, handle); }
int MachineFiles::Create(std::string_view path, int& handle) { return dos_.Create(path, handle); }

int MachineFiles::Read(int handle, void* buffer, int count, int& done) {
    return dos_.Read(handle, buffer, count, done);
}

int MachineFiles::Write(int handle, const void* buffer, int count, int& done) {
    return dos_.Write(handle, buffer, count, done);
}

int MachineFiles::Close(int handle) { return dos_.Close(handle); }

int MachineFiles::GetDateTime(int handle, std::uint16_t& date, std::uint16_t& time) {
    return dos_.GetDateTime(handle, date, time);
}

int MachineFiles::SetDateTime(int handle, std::uint16_t date, std::uint16_t time) {
    return dos_.SetDateTime(handle, date, time);
}

int MachineFiles::Delete(std::string_view path) { return dos_.Delete(path); }

bool MachineFiles::SameFile(std::string_view first, std::string_view second) {
    try {
        std::error_code ignored;
        // With an error_code, equivalent returns false on failure instead of throwing, so the code
        // itself need not be read.
        return std::filesystem::equivalent(dos_.ToHost(first), dos_.ToHost(second), ignored);
    } catch (const DosError&) {
        // A path that DOS cannot turn into a host path counts as a different file.
        return false;
    }
}

}  // namespace kestrun
