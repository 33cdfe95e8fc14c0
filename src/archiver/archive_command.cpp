#include "archiver/archiver_run.h"
#include "archiver/command_lines.h"
#include "program/program.h"

namespace kestrun {

void RunArchiveCommand(Machine& machine, const std::string& activity, const std::string& archiveDrive,
                       const std::string& archiveDir, const std::string& archiveName, const std::string& filesToProcess,
                       const std::string& ArchiverDrive, const std::string& /*ArchiverDir*/) {
    // The listing and the delete report stay until a key; freshen goes straight on.
    const bool waits = activity == "l" || activity == "d";
    RunArchiverLine(machine, ArchiveCommandLine(activity, archiveDrive, archiveDir, archiveName, filesToProcess),
                    waits ? ExitPrompt : std::string_view{}, ArchiverDrive);
}

}  // namespace kestrun
