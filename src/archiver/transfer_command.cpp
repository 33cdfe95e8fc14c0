#include "archiver/archiver_run.h"
#include "archiver/command_lines.h"
#include "program/program.h"

namespace kestrun {

void RunTransferCommand(Machine& machine, const std::string& localDrive, const std::string& localDir,
                        const std::string& localFile, const std::string& archiveName, const std::string& activity,
                        const std::string& archiveDrive, const std::string& archiveDir,
                        const std::string& ArchiverDrive, const std::string& /*ArchiverDir*/) {
    // Only extraction leaves a report worth reading before the menu paints over it.
    const bool extracts = activity == "e" || activity == "s";
    // The second run of i names a command the archiver does not have; the
    // member has been placed by then, so its refusal says nothing new.
    const bool failureExpected = activity == "i";
    RunArchiverLine(
        machine, TransferCommandLine(localDrive, localDir, localFile, archiveName, activity, archiveDrive, archiveDir),
        extracts ? EnterPrompt : std::string_view{}, ArchiverDrive, failureExpected);
}

}  // namespace kestrun
