#pragma once
// The temporary files being written, kept where a signal handler can reach
// them, so that a run ended by SIGTERM, SIGHUP, SIGINT or SIGQUIT leaves none
// behind.
namespace lha {

// Called as an output file is created and as it is committed or removed;
// `name` lies in `directoryFd`, which stays open meanwhile.
void NoteUnfinishedFile(int directoryFd, const char* name);
void ForgetUnfinishedFile(int directoryFd, const char* name);

// Removes every file noted: only unlinkat(2), so a signal handler may call it.
void RemoveUnfinishedFiles() noexcept;

// Handlers for the ending signals that remove the files and then end the
// program as the signal would have. Installed before anything else takes
// those signals, they run after its own handling.
void RemoveUnfinishedFilesOnEndingSignals();

}  // namespace lha
