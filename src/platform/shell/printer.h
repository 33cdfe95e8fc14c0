#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrun {

// Where the printer device PRN sends a job, read from the host's environment.
struct PrinterSettings {
    std::string printerFile;             // KESTRUN_PRINTER: every job appended to this file
    std::string searchPath;              // PATH, where the spooler (lp, then lpr) is looked for
    std::filesystem::path fallbackFile;  // when there is no spooler, or it refuses the job

    static PrinterSettings FromEnvironment();
};

// The file jobs go to when no spooler takes them:
// $XDG_DATA_HOME/kestrun/printer.txt, else ~/.local/share/kestrun/printer.txt.
std::filesystem::path DefaultPrinterFile();

// Prints one job. A printer that fails is never the program's problem: a
// job the spooler refuses goes to the fallback file, and a job nothing
// takes is dropped without a word.
void PrintJob(std::string_view bytes, const PrinterSettings& settings);

}  // namespace kestrun
