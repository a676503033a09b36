#include "checkeroutput.h"

#include "childprocess.h"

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

std::string ExecutableFolder() {
    std::string path = OwnExecutablePath();
    return path.substr(0, path.find_last_of('\\') + 1);
}

}  // namespace

CheckerRun RunChecker(const std::string& arguments) {
    CheckerRun run;
    // From the folder that holds the DLLs, so they are named by file name alone.
    std::string folder = ExecutableFolder();
    ChildOutcome outcome = RunChild(QuoteArgument(folder + "plugincheck.exe") + " --json " + arguments, 120000, folder.c_str());
    run.exitCode = outcome.exitCode;
    for (const std::string& line : outcome.lines) {
        run.output += line + "\n";
        std::string name = FieldOf(line, "name");
        if (!name.empty()) run.checks[name] = {FieldOf(line, "status"), FieldOf(line, "reason")};
    }
    return run;
}
