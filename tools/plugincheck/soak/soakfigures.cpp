#include "soakfigures.h"

#include "numberfields.h"

#include "plugincheck/desktop/guiobjects.h"
#include "plugincheck/report/report.h"

namespace plugincheck {

namespace {

constexpr NumberField<SoakFigures> kFields[] = {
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
    {"messagesOffCatalogue", &SoakFigures::messagesOffCatalogue},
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

}  // namespace

std::string SoakCommand(const std::string& plugin, const SoakFigures& f, long long requestedSteps) {
    return "plugincheck --soak " + std::to_string(requestedSteps) + " --seed " + std::to_string(f.seed) + " " + plugin;
}

std::string FormatSoakLine(const SoakFigures& f) {
    return "@soak seed=" + std::to_string(f.seed) + FormatNumberFields(f, kFields);
}

bool ParseSoakLine(const std::string& line, SoakFigures& f) {
    if (line.compare(0, 6, "@soak ") != 0) return false;
    ParseNumberFields(line.substr(6), f, kFields, [&f](const std::string& key, long long value) {
        if (key == "seed") f.seed = static_cast<unsigned>(value);
    });
    return true;
}

std::vector<SoakFigureLine> SoakFigureLines(const SoakFigures& f, const std::string& crash) {
    std::vector<SoakFigureLine> lines;
    auto add = [&](const char* label, const std::string& value) { lines.push_back({label, value}); };
    auto n = [](long long value) { return std::to_string(value); };
    add("steps", n(f.steps) + " (" + n(kSoakWarmUpSteps) + " of them warm-up)");
    add("calls made", n(f.calls));
    add("platform exceptions", n(f.platformExceptions) + " (failures raised on purpose)");
    add("crashes", n(f.crashes) + (crash.empty() ? "" : ": ") + crash);
    add("refused loads", n(f.refusedLoads));
    add("stack mismatches", n(f.stackMismatches));
    add("text block errors", n(f.textBlockErrors));
    add("processor state", n(f.stateBreaches) + " calls left it broken" +
                               (f.stateBreaches ? " (the plain run names the call, the register or flag, and the cure)" : ""));
    add("host callbacks", n(f.callbacks) + " (" + n(f.reentrantCalls) + " re-entrant calls from inside them, " +
                              n(f.callbacksAfterDestroy) + " after DLLDestroy, " + n(f.callbacksOffThread) +
                              " off the host's thread)" +
                              (f.callbacksOffThread > 0 && !f.firstOffThread.empty()
                                   ? "; the first: " + f.firstOffThread + "; " + kOffThreadCure
                                   : std::string()));
    add("messages to host", n(f.messagesOffCatalogue) + " off the catalogue (number, value kinds, Data1's range)" +
                                (f.messagesOffCatalogue ? "; the plain run's messages-to-host names each" : ""));
    add("modal boxes closed", n(f.boxes));
    add("heap growth", n(f.heapGrowth()) + " bytes after warm-up (" + n(f.heapStart) + " -> " + n(f.heapEnd) + "; at most " +
                           n(kSoakHeapAllowance) + " allowed)");
    add("windows", n(f.windowsStart) + " -> " + n(f.windowsEnd));
    add("threads", n(f.threadsStart) + " -> " + n(f.threadsEnd));
    add("next handle", n(f.nextHandleStart) + " -> " + n(f.nextHandleEnd) + " (in handles)");
    std::string gui = n(f.guiObjectsStart) + " -> " + n(f.guiObjectsEnd) + " (made by the plugin, not deleted)";
    if (f.guiObjectGrowth() > 0)
        gui += ": " + n(f.guiTopCount) + " of them from " + GuiObjectMakerName(static_cast<int>(f.guiTopMaker)) +
               "; delete each object once it is no longer selected (DeleteObject)";
    add("GDI and USER objects", gui);
    return lines;
}

std::string SoakFirstBreach(const SoakFigures& f) {
    if (f.firstFailureStep >= 0) return "first breach at step " + std::to_string(f.firstFailureStep);
    if (f.breaches() > 0) return "first breach before step 0, in the start (load, create, destroy, a quiet turn, create, show)";
    return {};
}

void PrintSoakText(std::FILE* out, const std::string& plugin, const SoakFigures& f, const std::string& crash,
                   long long requestedSteps) {
    std::string command = SoakCommand(plugin, f, requestedSteps);
    std::fprintf(out, "%s\n", command.c_str());
    for (const SoakFigureLine& line : SoakFigureLines(f, crash))
        std::fprintf(out, "%-22s%s\n", line.label, line.value.c_str());
    bool passed = f.passed() && crash.empty();
    std::string firstBreach = SoakFirstBreach(f);
    if (!firstBreach.empty()) std::fprintf(out, "%s\n", firstBreach.c_str());
    if (!passed)
        std::fprintf(out, "reproduce: %s\n", command.c_str());
    std::fprintf(out, "soak: %s\n", passed ? "pass" : "fail");
}

void PrintSoakJson(std::FILE* out, const std::string& plugin, const SoakFigures& f, const std::string& crash,
                   long long requestedSteps) {
    std::fprintf(out, "{\n  \"plugin\": %s,\n  \"soak\": {\"seed\": %u", JsonString(plugin).c_str(), f.seed);
    for (const NumberField<SoakFigures>& field : kFields) std::fprintf(out, ", \"%s\": %lld", field.key, f.*field.member);
    bool passed = f.passed() && crash.empty();
    std::string reproduce = SoakCommand(plugin, f, requestedSteps);
    std::fprintf(out, ", \"heapGrowth\": %lld, \"guiObjectGrowth\": %lld, \"guiTopMakerName\": %s, \"crash\": %s, \"reproduce\": %s},\n  \"ok\": %s\n}\n",
                 f.heapGrowth(), f.guiObjectGrowth(), JsonString(GuiObjectMakerName(static_cast<int>(f.guiTopMaker))).c_str(),
                 JsonString(crash).c_str(), passed ? "null" : JsonString(reproduce).c_str(), passed ? "true" : "false");
}

}  // namespace plugincheck
