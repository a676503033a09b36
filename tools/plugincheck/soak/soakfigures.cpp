#include "soakfigures.h"

#include <cstdlib>
#include <sstream>

#include "plugincheck/desktop/guiobjects.h"
#include "plugincheck/report/report.h"

namespace plugincheck {

namespace {

struct Field {
    const char* key;
    long long SoakFigures::*member;
};

constexpr Field kFields[] = {
    {"steps", &SoakFigures::steps},
    {"calls", &SoakFigures::calls},
    {"platformExceptions", &SoakFigures::platformExceptions},
    {"crashes", &SoakFigures::crashes},
    {"refusedLoads", &SoakFigures::refusedLoads},
    {"stackMismatches", &SoakFigures::stackMismatches},
    {"textBlockErrors", &SoakFigures::textBlockErrors},
    {"stateBreaches", &SoakFigures::stateBreaches},
    {"callbacks", &SoakFigures::callbacks},
    {"callbacksAfterDestroy", &SoakFigures::callbacksAfterDestroy},
    {"callbacksOffThread", &SoakFigures::callbacksOffThread},
    {"reentrantCalls", &SoakFigures::reentrantCalls},
    {"boxes", &SoakFigures::boxes},
    {"heapStart", &SoakFigures::heapStart},
    {"heapEnd", &SoakFigures::heapEnd},
    {"windowsStart", &SoakFigures::windowsStart},
    {"windowsEnd", &SoakFigures::windowsEnd},
    {"threadsStart", &SoakFigures::threadsStart},
    {"threadsEnd", &SoakFigures::threadsEnd},
    {"nextHandleStart", &SoakFigures::nextHandleStart},
    {"nextHandleEnd", &SoakFigures::nextHandleEnd},
    {"guiObjectsStart", &SoakFigures::guiObjectsStart},
    {"guiObjectsEnd", &SoakFigures::guiObjectsEnd},
    {"guiTopMaker", &SoakFigures::guiTopMaker},
    {"guiTopCount", &SoakFigures::guiTopCount},
    {"firstFailureStep", &SoakFigures::firstFailureStep},
};

// The command line of this soak, the heading of the text and its reproduction.
std::string SoakCommand(const std::string& plugin, const SoakFigures& f, long long requestedSteps) {
    return "plugincheck --soak " + std::to_string(requestedSteps) + " --seed " + std::to_string(f.seed) + " " + plugin;
}

}  // namespace

std::string FormatSoakLine(const SoakFigures& f) {
    std::string line = "@soak seed=" + std::to_string(f.seed);
    for (const Field& field : kFields) line += std::string(" ") + field.key + "=" + std::to_string(f.*field.member);
    return line;
}

bool ParseSoakLine(const std::string& line, SoakFigures& f) {
    if (line.compare(0, 6, "@soak ") != 0) return false;
    std::istringstream in(line.substr(6));
    std::string pair;
    while (in >> pair) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        std::string key = pair.substr(0, eq);
        long long value = std::atoll(pair.c_str() + eq + 1);
        if (key == "seed") f.seed = static_cast<unsigned>(value);
        for (const Field& field : kFields)
            if (key == field.key) f.*field.member = value;
    }
    return true;
}

void PrintSoakText(std::FILE* out, const std::string& plugin, const SoakFigures& f, const std::string& crash,
                   long long requestedSteps) {
    std::string command = SoakCommand(plugin, f, requestedSteps);
    std::fprintf(out, "%s\n", command.c_str());
    std::fprintf(out, "steps                 %lld (%lld of them warm-up)\n", f.steps, kSoakWarmUpSteps);
    std::fprintf(out, "calls made            %lld\n", f.calls);
    std::fprintf(out, "platform exceptions   %lld (failures raised on purpose)\n", f.platformExceptions);
    std::fprintf(out, "crashes               %lld%s%s\n", f.crashes, crash.empty() ? "" : ": ", crash.c_str());
    std::fprintf(out, "refused loads         %lld\n", f.refusedLoads);
    std::fprintf(out, "stack mismatches      %lld\n", f.stackMismatches);
    std::fprintf(out, "text block errors     %lld\n", f.textBlockErrors);
    std::fprintf(out, "processor state       %lld calls left it broken%s\n", f.stateBreaches,
                 f.stateBreaches ? " (the plain run names the call, the register or flag, and the cure)" : "");
    std::fprintf(out, "host callbacks        %lld (%lld re-entrant calls from inside them, %lld after DLLDestroy, %lld off the host's thread)\n",
                 f.callbacks, f.reentrantCalls, f.callbacksAfterDestroy, f.callbacksOffThread);
    std::fprintf(out, "modal boxes closed    %lld\n", f.boxes);
    std::fprintf(out, "heap growth           %lld bytes after warm-up (%lld -> %lld; at most %lld allowed)\n",
                 f.heapGrowth(), f.heapStart, f.heapEnd, kSoakHeapAllowance);
    std::fprintf(out, "windows               %lld -> %lld\n", f.windowsStart, f.windowsEnd);
    std::fprintf(out, "threads               %lld -> %lld\n", f.threadsStart, f.threadsEnd);
    std::fprintf(out, "next handle           %lld -> %lld (in handles)\n", f.nextHandleStart, f.nextHandleEnd);
    std::fprintf(out, "GDI and USER objects  %lld -> %lld (made by the plugin, not deleted)", f.guiObjectsStart, f.guiObjectsEnd);
    if (f.guiObjectGrowth() > 0)
        std::fprintf(out, ": %lld of them from %s; delete each object once it is no longer selected (DeleteObject)",
                     f.guiTopCount, GuiObjectMakerName(static_cast<int>(f.guiTopMaker)));
    std::fprintf(out, "\n");
    bool passed = f.passed() && crash.empty();
    if (f.firstFailureStep >= 0)
        std::fprintf(out, "first breach at step %lld\n", f.firstFailureStep);
    else if (f.breaches() > 0)
        std::fprintf(out, "first breach before step 0, in the start (load, create, destroy, a quiet turn, create, show)\n");
    if (!passed)
        std::fprintf(out, "reproduce: %s\n", command.c_str());
    std::fprintf(out, "soak: %s\n", passed ? "pass" : "fail");
}

void PrintSoakJson(std::FILE* out, const std::string& plugin, const SoakFigures& f, const std::string& crash,
                   long long requestedSteps) {
    std::fprintf(out, "{\n  \"plugin\": %s,\n  \"soak\": {\"seed\": %u", JsonString(plugin).c_str(), f.seed);
    for (const Field& field : kFields) std::fprintf(out, ", \"%s\": %lld", field.key, f.*field.member);
    bool passed = f.passed() && crash.empty();
    std::string reproduce = SoakCommand(plugin, f, requestedSteps);
    std::fprintf(out, ", \"heapGrowth\": %lld, \"guiObjectGrowth\": %lld, \"guiTopMakerName\": %s, \"crash\": %s, \"reproduce\": %s},\n  \"ok\": %s\n}\n",
                 f.heapGrowth(), f.guiObjectGrowth(), JsonString(GuiObjectMakerName(static_cast<int>(f.guiTopMaker))).c_str(),
                 JsonString(crash).c_str(), passed ? "null" : JsonString(reproduce).c_str(), passed ? "true" : "false");
}

}  // namespace plugincheck
