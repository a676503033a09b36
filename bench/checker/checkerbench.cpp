// Whole runs of the checker: each run a child process, timed from
// CreateProcess to its end, seven rounds side by side (one run of each
// subject per round), medians and minimums against a start of the checker
// that loads no plugin (--list), timed in the same rounds. The refusal of a
// recorded session with a 10 MB value is also read against the refusal of a
// small bad session: what the size alone costs.
//   checkerbench.exe [PLUGINCHECK.exe]   (default: plugincheck.exe beside it)
// The checker's output goes to a file in the benchmark's own temporary
// folder: a console would time the terminal. A run that ends with another
// exit code than its subject's ends the benchmark with that output's first
// line, since it did not do what its figure stands for.
#include "processwatch/bestofrounds.h"
#include "sidebyside.h"

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "hosttext/programpath.h"

namespace {

constexpr int kRounds = 7;
constexpr DWORD kRunLimitMs = 120000;
// The check of the sample that a user waits for, as the kit promises it.
constexpr double kPromisedSampleCheckMs = 1000;

struct Subject {
    std::string label;
    std::string arguments;  // after the checker's quoted path
    DWORD exitCode;         // what the run must end with
    std::vector<double> milliseconds;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ReplayArguments(const std::string& session) { return "--replay " + Quoted(session) + " demoplugin.dll"; }

// The head of a session of demoplugin.dll, and the bad sessions refused
// after it: the same files as the session reader's tests refuse.
const std::string kSessionHead = "ZEPHYRA-SESSION 2\nplugin \"demoplugin.real.dll\"\n"
                                 "exports DLLCreate DLLStart DLLDestroy DLLIdentify DLLGetVersion DLLGetName DLLShow "
                                 "DLLSendData DLLSendMessage\n";

std::string SmallBadSession() {
    return kSessionHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLSendMessage 19 int:abc byte:0\nend\n";
}

std::string TenMegabyteValueSession() {
    return kSessionHead + "0.1 t1 cw037F load\n0.2 t1 cw037F call DLLSendMessage 19 int:" +
           std::string(10 << 20, '7') + "x int:0\nend\n";
}

bool WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary);
    file << contents;
    return static_cast<bool>(file.flush());
}

std::string FirstLineOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    std::getline(file, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

class CheckerRuns {
public:
    CheckerRuns(std::string checker, std::string folder, std::string outputFile)
        : checker_(std::move(checker)), folder_(std::move(folder)), outputFile_(std::move(outputFile)) {}

    // Milliseconds of one run of the subject; -1, said why, when it could not
    // start, passed the limit or ended with another exit code.
    double TimeOne(const Subject& subject) const {
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        HANDLE output = CreateFileA(outputFile_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            std::printf("%s: cannot write %s\n", subject.label.c_str(), outputFile_.c_str());
            return -1;
        }
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = output;
        PROCESS_INFORMATION process = {};
        std::string commandLine = Quoted(checker_) + " " + subject.arguments;
        const double start = MillisecondsNow();
        const bool started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                            folder_.c_str(), &startup, &process);
        CloseHandle(output);
        if (!started) {
            std::printf("%s: cannot start %s\n", subject.label.c_str(), commandLine.c_str());
            return -1;
        }
        const bool ended = WaitForSingleObject(process.hProcess, kRunLimitMs) == WAIT_OBJECT_0;
        const double elapsed = MillisecondsNow() - start;
        DWORD exitCode = 0;
        if (!ended) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, kRunLimitMs);
        }
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        if (!ended) {
            std::printf("%s: not ended within %lu ms\n", subject.label.c_str(), kRunLimitMs);
            return -1;
        }
        if (exitCode != subject.exitCode) {
            std::printf("%s: exit code %lu, not %lu; its output began: %s\n", subject.label.c_str(), exitCode,
                        subject.exitCode, FirstLineOf(outputFile_).c_str());
            return -1;
        }
        return elapsed;
    }

private:
    std::string checker_, folder_, outputFile_;
};

// The benchmark's own folder under the user's temporary folder, removed with
// what it holds when the benchmark ends.
class TemporaryFolder {
public:
    TemporaryFolder() {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        path_ = std::string(temp) + "checkerbench-" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TemporaryFolder() {
        for (const std::string& file : files_) DeleteFileA(file.c_str());
        RemoveDirectoryA(path_.c_str());
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The full path of `name` in the folder, removed at the end.
    std::string File(const std::string& name) {
        files_.push_back(path_ + name);
        return files_.back();
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

void PrintRatio(const char* what, const Subject& subject, const Subject& baseline) {
    std::printf("  %-60s median %5.2fx, minimum %5.2fx\n", what,
                Median(subject.milliseconds) / Median(baseline.milliseconds),
                Minimum(subject.milliseconds) / Minimum(baseline.milliseconds));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string bin = hosttext::ProgramFolder();
    const std::string checker = argc > 1 ? argv[1] : bin + "plugincheck.exe";

    TemporaryFolder temporary;
    const std::string smallSession = temporary.File("small_bad.session");
    const std::string bigSession = temporary.File("ten_megabyte_value.session");
    if (!WriteFile(smallSession, SmallBadSession()) || !WriteFile(bigSession, TenMegabyteValueSession())) {
        std::printf("checkerbench: cannot write the sessions into %s\n", smallSession.c_str());
        return 1;
    }

    // From the folder that holds the DLLs, which are named by file name.
    std::vector<Subject> subjects = {
        {"plugincheck --list (loads no plugin)", "--list", 0, {}},
        {"plugincheck demoplugin.dll", "demoplugin.dll", 0, {}},
        {"plugincheck minimalplugin.dll", "minimalplugin.dll", 0, {}},
        {"plugincheck broken_none.dll", "broken_none.dll", 0, {}},
        {"plugincheck --replay SMALL-BAD demoplugin.dll (refused)", ReplayArguments(smallSession), 1, {}},
        {"plugincheck --replay 10-MB-VALUE demoplugin.dll (refused)", ReplayArguments(bigSession), 1, {}},
    };
    const Subject &list = subjects[0], &sample = subjects[1], &smallRefusal = subjects[4], &bigRefusal = subjects[5];

    const CheckerRuns runs(checker, bin, temporary.File("checker_output.txt"));
    if (!TimeInRounds(subjects, kRounds, [&runs](const Subject& subject) { return runs.TimeOne(subject); })) return 1;

    std::printf("Whole runs of %s, median of %d rounds side by side (range), against --list:\n", checker.c_str(),
                kRounds);
    PrintAgainst(subjects, list);
    std::printf("Against the small refusal:\n");
    PrintRatio("the 10 MB value's refusal", bigRefusal, smallRefusal);
    std::printf("The whole check of the sample: median %.1f ms, minimum %.1f ms; promised within %.0f ms: %s\n",
                Median(sample.milliseconds), Minimum(sample.milliseconds), kPromisedSampleCheckMs,
                Median(sample.milliseconds) <= kPromisedSampleCheckMs ? "kept" : "missed");
    return 0;
}
