// s: a self-extracting archive, the extractor program followed by the archive.
#include <fcntl.h>

#include <cctype>
#include <vector>

#include "lha/commands.h"
#include "lha/display_name.h"
#include "lha/member_writer.h"
#include "lha/rewritten_file.h"
#include "lha/self_extractor.h"

namespace lha {
namespace {

// OLD.LZH gives OLD.EXE, old.lzh old.exe.
std::string ProgramName(const std::filesystem::path& archive) {
    std::string stem = archive.stem().string(), extension = archive.extension().string();
    bool lower = false;
    // The extension sets the case, or the stem where there is no extension: backup gives
    // backup.exe. One lower-case letter is enough, so old.Lzh gives old.exe too. The cast is
    // needed because std::islower is undefined for negative char values.
    for (char c : extension.empty() ? stem : extension) lower |= std::islower(static_cast<unsigned char>(c)) != 0;
    return stem + (lower ? ".exe" : ".EXE");
}

// Copies the whole file from offset 0 through one 64 KiB buffer, however long the file is; a read
// of 0 bytes ends it.
void Append(OutputFile& out, RandomAccess& file) {
    RangeSource source(file, 0, file.Size());
    std::vector<std::uint8_t> block(64 * 1024);
    while (std::size_t got = source.Read(block.data(), block.size())) out.Write(block.data(), got);
}

}  // namespace

void RunSelfExtracting(Context& context) {
    Archive archive;
    if (!context.ResolveArchive() || !context.OpenExisting(archive)) return;
    std::string shown = DisplayName(context.line.archive);
    if (archive.stubSize() > 0) return context.Fail(shown + " is self-extracting already");
    MemberHeader header;
    // Walking to the end counts the members for the report and brings damage to light before an
    // output file is started.
    std::size_t members = 0;
    while (archive.Next(header)) ++members;
    if (archive.damage()) return context.Fail(shown + " is damaged (" + archive.damage()->message() + ")");
    std::filesystem::path stubPath;
    if (const Outcome failure = FindSelfExtractorStub(stubPath)) return context.Fail(failure->what());
    int stubFd = open(stubPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (stubFd < 0) return context.Fail("cannot read the self-extractor program " + stubPath.string());
    FileRandomAccess stub(stubFd);
    std::filesystem::path directory;
    std::string base = context.line.groups.empty() ? std::string{} : context.line.groups[0].base;
    if (!context.ResolveDirectory(base, false, directory)) return;
    RewrittenFile rewritten(directory);
    if (!rewritten.reached()) return context.Fail("cannot open directory " + DisplayName(base));
    std::string name = ProgramName(context.archivePath);
    try {
        OutputFile& out = rewritten.Start(name);
        // The script holds the program's length as a number: for a stub of 40000 bytes it runs
        // tail -c 40000 on the finished file. So the stub must be written last, with nothing after
        // it.
        std::string script = SelfExtractorScript(stub.Size());
        out.Write(reinterpret_cast<const std::uint8_t*>(script.data()), script.size());
        Append(out, archive.file());
        Append(out, stub);
        // Execute permission, as far as the umask leaves it, lets the file be started by its name.
        // An exception from either copy skips the commit.
        rewritten.Commit(RewrittenFile::UnderUmask(0777));
        context.Say(std::string(" ") + DisplayName(name) + " made: " + std::to_string(members) +
                    (members == 1 ? " member, " : " members, ") + std::to_string(out.Position()) + " bytes");
    } catch (const Failure& failure) {
        context.Fail("cannot write " + DisplayName(name) + ": " + failure.what());
    }
}

}  // namespace lha
