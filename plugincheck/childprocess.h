// Runs one child process with a time limit and collects what it writes to
// its standard output and error (one pipe for both). A child that does not
// end within the limit is ended with TerminateProcess.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ChildOutcome {
    bool started = false;
    bool timedOut = false;
    DWORD exitCode = 0;
    std::vector<std::string> lines;  // without line ends
    std::string startError;
};

// `folder` is the child's current folder (null: this process's).
ChildOutcome RunChild(const std::string& commandLine, DWORD timeoutMs, const char* folder = nullptr);

// The full path of the running executable, for re-invoking it.
std::string OwnExecutablePath();
// One argument quoted for a Windows command line.
std::string QuoteArgument(const std::string& argument);
