#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/shell/printer.h"

namespace kestrun {

class Console;
class Dos;

// A command's standard output: the screen, a file or a device. Texts are
// DOS text, lines ending in CR LF.
class Output {
public:
    virtual ~Output() = default;
    virtual void Write(std::string_view bytes) = 0;
    // Only output that reaches the screen pauses (DIR /P) or gets a fresh line.
    virtual bool isScreen() const { return false; }
};

class ScreenOutput final : public Output {
public:
    explicit ScreenOutput(Console& console) : console_(console) {}
    void Write(std::string_view bytes) override;
    bool isScreen() const override { return true; }

private:
    Console& console_;
};

// NUL, CON, PRN (LPT1-LPT3 stand for it) with an optional colon; nothing else.
enum class Device { None, Nul, Con, Prn };
Device DeviceNamed(std::string_view name);

// Opens the target of ">" or ">>": a device, or a file in the virtual DOS
// (created, or for ">>" appended to). Returns nothing and sets `error` to
// DOS's words when the file cannot be made.
std::unique_ptr<Output> OpenRedirection(Console& console, Dos& dos, std::string_view target, bool append,
                                        std::string& error);

// Writes a whole buffer to a host descriptor; false when the disk refuses some.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kestrun
