#pragma once
// Unwinding to the program's main loop. Only the main loop catches these; it
// takes the machine's own events (machine.h) as the same two.
namespace kestrun {

struct ShowMainMenu {};     // an activity ends early: the main menu is painted again
struct ResumeAtRestart {};  // a trap resumes: colours 14 on 1, then the main menu

}  // namespace kestrun
