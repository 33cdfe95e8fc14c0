/*
 * Provides the places a command's output can go and picks one for a redirection. OpenRedirection
 * asks DeviceNamed first and resolves the target as a DOS path only when it is no device; the
 * caller owns the returned object and writes through Output::Write. Destroying that object
 * completes the work: it closes the file or sends off the collected printer job.
 */
#include "platform/shell/output.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/shell/command_line.h"

namespace kestrun {
namespace {

class NullOutput final : public Output {
public:
    void Write(std::string_view) override {}
};

// Owns the descriptor from construction on and closes it when destroyed.
class FileOutput final : public Output {
public:
    explicit FileOutput(int fd) : fd_(fd) {}
    ~FileOutput() override { ::close(fd_); }
    void Write(std::string_view bytes) override { WriteAll(fd_, bytes); }

private:
    int fd_;
};

// A printer job is the whole output of one command, handed over at its end.
class PrinterOutput final : public Output {
public:
    // The settings are read from the environment at this moment; a command that wrote nothing
    // prints nothing.
    ~PrinterOutput() override { PrintJob(job_, PrinterSettings::FromEnvironment()); }
    void Write(std::string_view bytes) override { job_ += bytes; }

private:
    std::string job_;
};

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write may take only part of the buffer, so the loop goes on from what is done; an
        // error or a zero count stops it, with the earlier bytes already written.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void ScreenOutput::Write(std::string_view bytes) { console_.Teletype(bytes); }

Device DeviceNamed(std::string_view name) {
    std::string upper = UpperCased(Trim(name));
    // One colon is dropped: "lpt1:" is the printer, while "nul::" is no device.
    if (!upper.empty() && upper.back() == ':') upper.pop_back();
    if (upper == "NUL") return Device::Nul;
    if (upper == "CON") return Device::Con;
    if (upper == "PRN" || upper == "LPT1" || upper == "LPT2" || upper == "LPT3") return Device::Prn;
    return Device::None;
}

std::unique_ptr<Output> OpenRedirection(Console& console, Dos& dos, std::string_view target, bool append,
                                        std::string& error) {
    switch (DeviceNamed(target)) {
    case Device::Nul: return std::make_unique<NullOutput>();
    case Device::Con: return std::make_unique<ScreenOutput>(console);
    case Device::Prn: return std::make_unique<PrinterOutput>();
    case Device::None: break;
    }
    std::filesystem::path host;
    try {
        host = dos.ToHost(target);
    } catch (const DosError&) {
        error = "File creation error";
        return nullptr;
    }
    // The last name must not lead out of the drive through a symbolic link.
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC);
    const int fd = ::open(host.c_str(), flags, 0644);
    if (fd < 0) {
        error = "File creation error";
        return nullptr;
    }
    return std::make_unique<FileOutput>(fd);
}

}  // namespace kestrun
