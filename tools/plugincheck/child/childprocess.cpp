#include "childprocess.h"

#include <algorithm>

#include "groupprotocol.h"
#include "outputpipe.h"
#include "outputring.h"

namespace plugincheck {

namespace {

// Splits what has arrived into lines; a partial last line stays in `pending`.
void TakeLines(std::string& pending, std::vector<std::string>& lines) {
    size_t start = 0, end;
    while ((end = pending.find('\n', start)) != std::string::npos) {
        std::string line = pending.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    pending.erase(0, start);
}

// After the child has ended: a last line without its line end is a line too.
void TakeLastLines(std::string& pending, std::vector<std::string>& lines) {
    if (!pending.empty()) pending += '\n';
    TakeLines(pending, lines);
}

// The plugin's output, kept within bounds while it comes: a line cut to its
// limit, the oldest lines dropped, and a partial line that grows past the
// limit cut before it grows further.
void KeepBounded(std::string& pending, std::vector<std::string>& lines) {
    if (pending.size() > kKeptOutputLineBytes && pending.find('\n') == std::string::npos)
        pending.erase(kKeptOutputLineBytes);
    for (std::string& line : lines)
        if (line.size() > kKeptOutputLineBytes) line.erase(kKeptOutputLineBytes);
    if (lines.size() > kKeptOutputLines) lines.erase(lines.begin(), lines.end() - kKeptOutputLines);
}

// How long to sleep before a limit comes due: the watchdog's, the child's whole limit.
DWORD WaitBeforeDue(const CallWatchdog* watchdog, DWORD timeoutMs, DWORD startTick, DWORD now) {
    DWORD wait = watchdog != nullptr ? watchdog->MsUntilDue(now) : INFINITE;
    if (timeoutMs != INFINITE) wait = std::min<DWORD>(wait, UntilPast(startTick, timeoutMs, now));
    return wait;
}

ChildOutcome RunWithChannels(std::string commandLine, DWORD timeoutMs, const char* folder, CallWatchdog* watchdog,
                             OutputRing* ring) {
    ChildOutcome outcome;
    if (ring != nullptr) {
        if (!ring->Create(outcome.startError)) return outcome;
        commandLine += " --output-ring " + ring->HandleArgument();
    }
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
    outcome.started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, folder, &startup,
                                     &process) != FALSE;
    CloseHandle(writeEnd);  // the child holds the only write end now, so its exit closes the pipe
    if (!outcome.started) {
        outcome.startError = "CreateProcess failed with error " + std::to_string(GetLastError());
        return outcome;
    }
    std::string pending, ringPending;
    auto collect = [&] {
        if (ring != nullptr) {
            ring->Drain(ringPending);
            TakeLines(ringPending, outcome.lines);
        }
        pipe.Collect(pending);
        TakeLines(pending, outcome.output);
        if (ring != nullptr) KeepBounded(pending, outcome.output);
    };
    DWORD startTick = GetTickCount();
    if (watchdog != nullptr) watchdog->Start(startTick);
    auto end = [&] {
        TerminateProcess(process.hProcess, WAIT_TIMEOUT);
        WaitForSingleObject(process.hProcess, 5000);
    };
    for (;;) {
        // Asleep until the child writes or ends, or a limit comes due.
        HANDLE events[2] = {process.hProcess, pipe.readable()};
        DWORD wait = WaitBeforeDue(watchdog, timeoutMs, startTick, GetTickCount());
        if (ring != nullptr) wait = std::min(wait, kRingPollMs);
        DWORD woke = WaitForMultipleObjects(events[1] != nullptr ? 2 : 1, events, FALSE, wait);
        size_t seen = outcome.lines.size();
        collect();
        DWORD now = GetTickCount();
        if (ring != nullptr && ring->overwritten()) {
            outcome.ringOverwritten = true;
            end();
            break;
        }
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
    if (ring != nullptr) {
        ring->Drain(ringPending);
        TakeLastLines(ringPending, outcome.lines);
    }
    pipe.CollectRest(pending);
    TakeLastLines(pending, outcome.output);
    if (ring != nullptr) {
        KeepBounded(pending, outcome.output);
        outcome.ringOverwritten = outcome.ringOverwritten || ring->overwritten();
    }
    GetExitCodeProcess(process.hProcess, &outcome.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return outcome;
}

}  // namespace

ChildOutcome RunChild(const std::string& commandLine, DWORD timeoutMs, const char* folder) {
    return RunWithChannels(commandLine, timeoutMs, folder, nullptr, nullptr);
}

ChildOutcome RunCheckerChild(const std::string& commandLine, DWORD timeoutMs, CallWatchdog* watchdog) {
    OutputRing ring;
    return RunWithChannels(commandLine, timeoutMs, nullptr, watchdog, &ring);
}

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
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

}  // namespace plugincheck
