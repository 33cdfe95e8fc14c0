/*
 * One archiver command runs from its argument strings to an exit status. Run parses the line,
 * settles the thread count, then hands a Context to the handler for the command letter, which
 * leaves its result in context.status. Bad arguments, exhausted memory and system errors are
 * reported through the environment and give 2; no arguments at all prints the usage and gives 0.
 */
#include <cstdlib>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "lha/command_line.h"
#include "lha/commands.h"
#include "lha/environment.h"

namespace lha {
namespace {

const char Usage[] =
    "usage: lha command [-switches] archive[.LZH] [base directory/] [names...]\n"
    "commands: a add, u update, m move, f freshen, d delete, e extract, x extract with paths,\n"
    "          l list, v verbose list, p print to standard output, t test, s self-extracting\n"
    "switches: -r2 recurse, -x1 paths, -c ignore times, -m2 numbered copies, -p match paths,\n"
    "          -o5 -o6 -o7 method, -ox maximum compression, -z1 store all, -z2 store archives,\n"
    "          -h0 -h1 -h2 header level, -n2 no report, -b MacLHA members as stored,\n"
    "          -jN threads (default KESTRUN_JOBS or all cores)\n"
    "          -wDIR (e, x) extract into DIR, -- the arguments after it are names\n";

// Larger requests are cut to this rather than refused: KESTRUN_JOBS=1000 gives 256 threads.
constexpr int MostJobs = 256;

// The threads -j did not set: KESTRUN_JOBS, or every core.
Outcome DefaultJobs(CommandLine& line) {
    // Zero means no count was given. A variable that is set but empty counts as unset too.
    if (line.jobs == 0) {
        if (const char* text = std::getenv("KESTRUN_JOBS"); text != nullptr && *text != 0) {
            char* end = nullptr;
            const long value = std::strtol(text, &end, 10);
            // Text left after the digits is refused, so "8x" fails, as do "0" and "-2".
            if (*end != 0 || value < 1) return Refusal("KESTRUN_JOBS must be a number of threads, 1 or more");
            // Limited while still a long, so that the cast to int cannot lose bits; strtol returns
            // LONG_MAX for a number too big, which also ends as 256.
            line.jobs = static_cast<int>(value < MostJobs ? value : MostJobs);
        } else {
            // May be 0 when the number of cores is not known; one thread is used then.
            const unsigned cores = std::thread::hardware_concurrency();
            line.jobs = cores == 0 ? 1 : static_cast<int>(cores);
        }
    }
    // Covers the counts not limited above, from -j or from the cores.
    if (line.jobs > MostJobs) line.jobs = MostJobs;
    return std::nullopt;
}

// A letter without a case here does nothing, and the status stays as the Context had it.
void RunCommand(Context& context) {
    switch (context.line.command) {
    case 'a':
    case 'u':
    case 'm':
    case 'f': RunUpdate(context); break;
    case 'd': RunDelete(context); break;
    case 'e':
    case 'x':
    case 't':
    case 'p': RunExtract(context); break;
    case 'l':
    case 'v': RunList(context); break;
    case 's': RunSelfExtracting(context); break;
    }
}

}  // namespace

int Run(Environment& environment, const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        environment.out(Usage);
        return 0;
    }
    CommandLine line;
    Outcome failure = ParseCommandLine(arguments, environment.slashStartsSwitch(), line);
    // Only after a successful parse, because it reads the jobs that the parse fills in; an empty
    // Outcome means success.
    if (!failure) failure = DefaultJobs(line);
    if (failure) {
        environment.err("lha: " + failure->message() + "; run lha without arguments for help\n");
        return 2;
    }
    Context context(environment, std::move(line));
    // Memory or threads running out end the command, not the program the
    // archiver runs in; what the command had half made is removed as it
    // unwinds, and an archive it was rewriting stays as it was.
    try {
        RunCommand(context);
    } catch (const std::bad_alloc&) {
        environment.err("lha: not enough memory\n");
        return 2;
    } catch (const std::system_error& failure) {
        environment.err(std::string("lha: ") + failure.what() + "\n");
        return 2;
    }
    return context.status;
}

}  // namespace lha
