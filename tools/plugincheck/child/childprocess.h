// Runs one child process with a time limit and collects what it writes to
// its standard output and error (one pipe for both) and, for a child of the
// checker's own, to its output ring (outputring.h), each apart: only the
// ring's lines are the checker's protocol; the pipe carries what the plugin
// and its runtime wrote. A child that does not end within the limit is
// ended with TerminateProcess.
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
    bool ringOverwritten = false;  // the child's process wrote over the ring's header; ended at once
    DWORD exitCode = 0;
    std::vector<std::string> lines;   // from the ring, without line ends: the protocol
    std::vector<std::string> output;  // from the pipe, without line ends: standard output and error
    std::string startError;
};

// A child that is no checker's child: everything it writes is `output`, in
// full. `folder` is its current folder (null: this process's). INFINITE for
// `timeoutMs`: no limit on the whole child.
ChildOutcome RunChild(const std::string& commandLine, DWORD timeoutMs, const char* folder = nullptr);

// plugincheck's own child (childoptions.h): the command line gets the child
// its output ring. A watchdog, when given, reads each ring line as it comes
// and ends the child when a call it announced does not come back in time,
// or when it falls silent too long. `output` keeps the last
// kKeptOutputLines lines of the pipe, each cut to kKeptOutputLineBytes: the
// plugin decides how much it writes, the checker how much it keeps.
ChildOutcome RunCheckerChild(const std::string& commandLine, DWORD timeoutMs, CallWatchdog* watchdog = nullptr);
constexpr size_t kKeptOutputLines = 64;
constexpr size_t kKeptOutputLineBytes = 400;

// One argument quoted for a Windows command line.
std::string QuoteArgument(const std::string& argument);

}  // namespace plugincheck
