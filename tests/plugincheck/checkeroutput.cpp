#include "checkeroutput.h"

#include "plugincheck/child/childprocess.h"
#include "hosttext/programpath.h"

using namespace plugincheck;

namespace {

// The JSON string after `"key": ` on one line of the checker's output.
std::string FieldOf(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\": \"");
    if (at == std::string::npos) return {};
    std::string value;
    for (size_t i = at + key.size() + 5; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        value += line[i];
    }
    return value;
}

}  // namespace

CheckerRun RunCheckerText(const std::string& arguments) {
    CheckerRun run;
    // From the folder that holds the DLLs, so they are named by file name
    // alone. A run's own limits end a hung plugin long before this one, which
    // leaves room for eight soaks side by side on two cores.
    std::string folder = hosttext::ProgramFolder();
    ChildOutcome outcome = RunChild(QuoteArgument(folder + "plugincheck.exe") + " " + arguments, 300000, folder.c_str());
    run.exitCode = outcome.exitCode;
    for (const std::string& line : outcome.output) run.output += line + "\n";
    return run;
}

CheckerRun RunChecker(const std::string& arguments) {
    CheckerRun run = RunCheckerText("--json " + arguments);
    size_t start = 0, end;
    while ((end = run.output.find('\n', start)) != std::string::npos) {
        std::string line = run.output.substr(start, end - start);
        start = end + 1;
        // The checks are the lines of the "checks" array, one object each.
        if (line.compare(0, 13, "    {\"name\": ") != 0) continue;
        run.checks[FieldOf(line, "name")] = {FieldOf(line, "status"), FieldOf(line, "reason")};
    }
    return run;
}


