// The archiver as a program of the virtual DOS: DOS paths resolved through
// the drive map, its report written to the program's standard output. The
// archiver itself works in host names: the command line is turned into them
// and its report back into DOS characters, as the DOS turns names.
#include "common/dos_wildcard.h"
#include "lha/environment.h"
#include "platform/dos/dos.h"
#include "platform/dos/host_names.h"
#include "platform/shell/builtin_programs.h"
#include "platform/shell/internal_commands.h"

namespace kestrun {
namespace {

class VirtualDosEnvironment final : public lha::Environment {
public:
    explicit VirtualDosEnvironment(ProgramContext& context) : context_(context) {}

    bool slashStartsSwitch() const override { return true; }
    bool caseInsensitiveNames() const override { return true; }
    bool nameMatches(std::string_view pattern, std::string_view name) const override {
        return MatchesDosWildcard(DosTextOf(pattern), DosTextOf(name));
    }

    lha::Outcome resolve(std::string_view argument, std::filesystem::path& hostPath) override {
        try {
            hostPath = context_.dos.ToHost(DosTextOf(argument));
        } catch (const DosError& failure) {
            return lha::Failure(lha::FailureKind::System, MessageForDosError(failure.code));
        }
        const bool endsInSeparator = !argument.empty() && (argument.back() == '\\' || argument.back() == '/');
        const bool namesDriveOnly = argument.size() == 2 && argument[1] == ':';
        if ((endsInSeparator || namesDriveOnly) && !hostPath.empty() && !hostPath.filename().empty()) {
            hostPath += "/";
        }
        return std::nullopt;
    }

    // The root of the drive that holds the directory; the directory itself
    // should no drive hold it, so that a walk never leaves what it was given.
    std::filesystem::path walkBoundary(const std::filesystem::path& directory) override {
        std::error_code failure;
        const std::filesystem::path itself = std::filesystem::canonical(directory, failure);
        const std::optional<std::string> dosPath = context_.dos.ToDos(directory);
        if (!dosPath || dosPath->size() < 2) return itself;
        try {
            return context_.dos.ToHost(dosPath->substr(0, 2) + "\\");
        } catch (const DosError&) {
            return itself;
        }
    }

    // A current drive that is not ready raises DosError out of the archiver,
    // for the interpreter's "Abort, Retry, Fail?".
    std::filesystem::path currentDirectory() override { return context_.dos.ToHost(""); }

    void out(std::string_view text) override { Write(text); }
    void err(std::string_view text) override { Write(text); }
    void outData(std::string_view bytes) override { context_.out(bytes); }

private:
    // The report's "\n" becomes DOS's CR LF; a CR LF given already stays one.
    void Write(std::string_view hostText) {
        const std::string text = DosTextOf(hostText);
        std::string dosText;
        dosText.reserve(text.size() + 16);
        for (const char c : text) {
            if (c == '\n' && !lastWasCarriageReturn_) dosText += '\r';
            dosText += c;
            lastWasCarriageReturn_ = c == '\r';
        }
        context_.out(dosText);
    }

    ProgramContext& context_;
    bool lastWasCarriageReturn_ = false;
};

}  // namespace

int RunLhaProgram(ProgramContext& context) {
    VirtualDosEnvironment environment(context);
    std::vector<std::string> arguments;
    for (const std::string& argument : context.arguments) arguments.push_back(HostNameOf(argument));
    return lha::Run(environment, arguments);
}

}  // namespace kestrun
