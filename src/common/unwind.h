#pragma once
// Unwinding to the program's main loop. Only the main loop catches these.
namespace kestrun {

struct ShowMainMenu {};     // an activity ends early: the main menu is painted again
struct ResumeAtRestart {};  // a trap resumes: colours 14 on 1, then the main menu
struct EndTheProgram {};    // back to the host with exit code 0

}  // namespace kestrun
