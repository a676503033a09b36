// One check's outcome, as the checker reports it on its console line and in
// its JSON output.
#pragma once

#include <string>
#include <vector>

enum class CheckStatus { Pass, Warning, Fail, Crashed, Skipped };

const char* StatusName(CheckStatus status);
// Fail and Crashed make the run fail; Warning does not.
bool StatusFailsRun(CheckStatus status);
bool ParseStatus(const std::string& name, CheckStatus& status);

// A modal box the plugin opened during a check, recorded and closed.
struct RecordedBox {
    std::string caption;
    std::string text;
};

struct CheckResult {
    std::string name;         // kebab-case, see checkcatalogue.h
    CheckStatus status = CheckStatus::Skipped;
    std::string reason;       // why it passed or failed, with the fix where one is known
    std::string figure;       // what was measured
    std::vector<RecordedBox> boxes;
};

CheckResult MakeResult(const char* name, CheckStatus status, std::string reason, std::string figure = {});
// Appends `item` to a list, `separator` between two.
void AppendItem(std::string& list, const std::string& item, const char* separator = "; ");
// The first of several problems, and how many more there were.
std::string FirstOfMany(const std::vector<std::string>& problems);
