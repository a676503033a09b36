// What a soak run counts, and the one line that carries it from the child
// process to the checker ("@soak key=value ...").
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace plugincheck {

// The verdict's rule, also in --help: the heap, the windows, the threads, the handles and the GDI and USER objects
// are read after a warm-up of kSoakWarmUpSteps steps (and a whole road) and
// again after the measured steps, both times with the plugin's tables in the
// same state; windows, threads, handles and GDI and USER objects may not grow at all, the heap by at most
// kSoakHeapAllowance bytes (a table of the plugin that reaches its final size
// late; a block leaked per call passes it within a few hundred steps).
constexpr long long kSoakWarmUpSteps = 2000;
constexpr long long kSoakHeapAllowance = 1024;

struct SoakFigures {
    long long steps = 0;
    unsigned seed = 0;
    long long calls = 0;
    long long platformExceptions = 0;  // failures raised on purpose: allowed
    long long crashes = 0;             // faults inside the plugin, or the process ending
    long long refusedLoads = 0;        // loads of the plugin that the platform's loader refused
    long long stackMismatches = 0;     // calls that removed other bytes than the contract's
    long long textBlockErrors = 0;     // the checker's text block left with a wrong count or freed
    long long stateBreaches = 0;       // calls that left the processor state broken (staterules.h)
    long long callbacks = 0;
    long long callbacksAfterDestroy = 0;
    long long callbacksOffThread = 0;  // made on a thread of the plugin's, not the host's (at most 100 noted)
    long long messagesOffCatalogue = 0;  // CallbackSendMessage off its catalogue row: number, kinds, Data1's range
    long long reentrantCalls = 0;
    long long boxes = 0;
    long long heapStart = 0;  // bytes in use after the warm-up
    long long heapEnd = 0;
    long long windowsStart = 0, windowsEnd = 0;  // the process's windows, the USER objects Wine lets one count
    long long threadsStart = 0, threadsEnd = 0;
    long long nextHandleStart = 0, nextHandleEnd = 0;  // the value a new handle gets, in handles: a leak moves it
    // GDI and USER objects the plugin made and has not deleted (guiobjects.h),
    // and the function that made the most of those left at the end.
    long long guiObjectsStart = 0, guiObjectsEnd = 0;
    long long guiTopMaker = -1, guiTopCount = 0;
    long long firstFailureStep = -1;  // the step (warm-up included) in which the first breach happened
    // The first callback off the host's thread, with its thread and the host's
    // ("CallbackSendMessage on thread 0x0124, not the host's 0x0120"), when one came.
    std::string firstOffThread;
    long long heapGrowth() const noexcept { return heapEnd - heapStart; }
    long long guiObjectGrowth() const noexcept { return guiObjectsEnd - guiObjectsStart; }
    // Breaches of the contract: what a shrunk replay must show again.
    long long breaches() const noexcept {
        return crashes + refusedLoads + stackMismatches + textBlockErrors + stateBreaches + callbacksAfterDestroy +
               callbacksOffThread + messagesOffCatalogue;
    }
    bool passed() const noexcept {
        return breaches() == 0 && heapGrowth() <= kSoakHeapAllowance && windowsEnd <= windowsStart && threadsEnd <= threadsStart &&
               nextHandleEnd <= nextHandleStart && guiObjectsEnd <= guiObjectsStart;
    }
};

std::string FormatSoakLine(const SoakFigures& figures);
// The line the soak's child writes at the first callback off the host's
// thread, with its note: whatever that callback brings about after it (a
// hang, a runtime's end), the report names it.
inline constexpr const char* kSoakOffThreadLine = "@soak-off-thread ";
// What a plugin that calls back from a thread of its own does instead.
inline constexpr const char* kOffThreadCure =
    "every callback belongs on the host's thread: post to your window and call back from its procedure";
// The command line of a soak, the heading of its report and its reproduction.
std::string SoakCommand(const std::string& plugin, const SoakFigures& figures, long long requestedSteps);

// One figure of the report as a person reads it: "heap growth", "12 bytes after warm-up (...)".
struct SoakFigureLine {
    const char* label;
    std::string value;
};
// Every figure of the text report and the page, in their order.
std::vector<SoakFigureLine> SoakFigureLines(const SoakFigures& figures, const std::string& crash);
// Where the first breach happened, or empty when none did.
std::string SoakFirstBreach(const SoakFigures& figures);
bool ParseSoakLine(const std::string& line, SoakFigures& figures);
// `requestedSteps`: the measured steps asked for, for the command that reproduces a failure.
void PrintSoakText(std::FILE* out, const std::string& plugin, const SoakFigures& figures, const std::string& crash,
                   long long requestedSteps);
void PrintSoakJson(std::FILE* out, const std::string& plugin, const SoakFigures& figures, const std::string& crash,
                   long long requestedSteps);

}  // namespace plugincheck
