#include "childprocess.h"

#include <algorithm>

#include "groupprotocol.h"
#include "outputpipe.h"

namespace plugincheck {

namespace {

// Splits what has arrived into lines; a partial last line stays in `pending`.
void TakeLines(std::string& pending, std::vector<std::string>& lines) {
    // With "ab\r\ncd" pending, "ab" is taken and "cd" waits for the rest of its line.
    size_t start = 0, end;
    while ((end = pending.find('\n', start)) != std::string::npos) {
        std::string line = pending.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    pending.erase(0, start);
}

// How long to sleep before a limit comes due: the watchdog's, the child's whole limit.
DWORD WaitBeforeDue(const CallWatchdog* watchdog, DWORD timeoutMs, DWORD startTick, DWORD now) {
    // With neither limit the wait is INFINITE, and only the child wakes the loop.
    DWORD wait = watchdog != nullptr ? watchdog->MsUntilDue(now) : INFINITE;
    if (timeoutMs != INFINITE) wait = std::min<DWORD>(wait, UntilPast(startTick, timeoutMs, now));
    return wait;
}

}  // namespace

ChildOutcome RunChild(const std::string& commandLine, DWORD timeoutMs, const char* folder, CallWatchdog* watchdog) {
    ChildOutcome outcome;
    OutputPipe pipe;
    HANDLE writeEnd = INVALID_HANDLE_VALUE;
    if (!pipe.Create(writeEnd, outcome.startError)) return outcome;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process = {};
    std::string mutableLine = commandLine;
    outcome.started = CreateProcessA(nullptr, &mutableLine[0], nullptr, nullptr, TRUE, 0, nullptr, folder, &startup,
                                     &process) != FALSE;
    CloseHandle(writeEnd);  // the child holds the only write end now, so its exit closes the pipe
    if (!outcome.started) {
        outcome.startError = "CreateProcess failed with error " + std::to_string(GetLastError());
        return outcome;
    }
    std::string pending;
    DWORD startTick = GetTickCount();
    if (watchdog != nullptr) watchdog->Start(startTick);
    auto end = [&] {
        TerminateProcess(process.hProcess, WAIT_TIMEOUT);
        WaitForSingleObject(process.hProcess, 5000);
    };
    for (;;) {
        // Asleep until the child writes or ends, or a limit comes due.
        HANDLE events[2] = {process.hProcess, pipe.readable()};
        DWORD woke = WaitForMultipleObjects(events[1] != nullptr ? 2 : 1, events, FALSE,
                                            WaitBeforeDue(watchdog, timeoutMs, startTick, GetTickCount()));
        pipe.Collect(pending);
        size_t seen = outcome.lines.size();
        TakeLines(pending, outcome.lines);
        DWORD now = GetTickCount();
        if (watchdog != nullptr) {
            for (size_t i = seen; i < outcome.lines.size(); ++i) watchdog->OnLine(outcome.lines[i], now);
            if (watchdog->CallOverdue(now)) {
                outcome.hungCall = watchdog->openCall();
                end();
                break;
            }
            if (watchdog->Silent(now)) {
                outcome.silent = true;
                end();
                break;
            }
        }
        if (woke == WAIT_OBJECT_0) break;
        if (now - startTick > timeoutMs) {
            outcome.timedOut = true;
            end();
            break;
        }
    }
    pipe.CollectRest(pending);
    if (!pending.empty()) pending += '\n';
    TakeLines(pending, outcome.lines);
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

// Quotes by the rules of the Microsoft C runtime's argument parser: a backslash is special only in
// a run before a quote. So a\"b becomes "a\\\"b", while the one in a\b stays single.
std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote are doubled, the quote escaped.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // Backslashes at the end are doubled, or the last would escape the closing quote.
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

}  // namespace plugincheck
