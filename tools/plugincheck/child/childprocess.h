// Runs one child process with a time limit and collects what it writes to
// its standard output and error (one pipe for both) and, for a child of the
// checker's own, to its output ring (outputring.h). A child that does not
// end within the limit is ended with TerminateProcess.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace plugincheck {

class CallWatchdog;

struct ChildOutcome {
    bool started = false;
    bool timedOut = false;   // the whole child passed its limit
    std::string hungCall;    // the watchdog ended the child in this call
    bool silent = false;     // the watchdog ended a child that had written nothing for its silence limit
    DWORD exitCode = 0;
    std::vector<std::string> lines;  // without line ends
    std::string startError;
};

// `folder` is the child's current folder (null: this process's). A watchdog,
// when given, reads each line as it comes and ends the child when a call it
// announced does not come back in time, or when it falls silent too long.
// INFINITE for `timeoutMs`: no limit on the whole child.
ChildOutcome RunChild(const std::string& commandLine, DWORD timeoutMs, const char* folder = nullptr,
                      CallWatchdog* watchdog = nullptr);

// The same for plugincheck's own child (--group): the command line gets the
// child its output ring, and the lines from the ring come first in `lines`,
// in the order written, each drain's before the pipe's.
ChildOutcome RunCheckerChild(const std::string& commandLine, DWORD timeoutMs, CallWatchdog* watchdog = nullptr);

// One argument quoted for a Windows command line.
std::string QuoteArgument(const std::string& argument);

}  // namespace plugincheck
