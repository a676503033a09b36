/*
 * Translates statuses to their report words and back, and builds results and the texts inside
 * them. Both translations search one table of pairs, so the order of its rows does not matter, but
 * a status without a row would be printed as "?" and could not be parsed.
 */
#include "checkresult.h"

namespace {
struct StatusRow {
    CheckStatus status;
    const char* name;
};
constexpr StatusRow kStatusNames[] = {
    {CheckStatus::Pass, "pass"},       {CheckStatus::Warning, "warning"}, {CheckStatus::Fail, "fail"},
    {CheckStatus::Crashed, "crashed"}, {CheckStatus::Skipped, "skipped"},
};
}  // namespace

const char* StatusName(CheckStatus status) {
    for (const StatusRow& row : kStatusNames)
        if (row.status == status) return row.name;
    return "?";
}

bool StatusFailsRun(CheckStatus status) { return status == CheckStatus::Fail || status == CheckStatus::Crashed; }

// On an unknown name `status` keeps its old value, so the caller must look at the return value
// first.
bool ParseStatus(const std::string& name, CheckStatus& status) {
    for (const StatusRow& row : kStatusNames)
        if (name == row.name) {
            status = row.status;
            return true;
        }
    return false;
}

CheckResult MakeResult(const char* name, CheckStatus status, std::string reason, std::string figure) {
    CheckResult r;
    r.name = name;
    r.status = status;
    r.reason = std::move(reason);
    r.figure = std::move(figure);
    return r;
}

void AppendItem(std::string& list, const std::string& item, const char* separator) {
    if (!list.empty()) list += separator;
    list += item;
}

std::string FirstOfMany(const std::vector<std::string>& problems) {
    if (problems.empty()) return {};
    if (problems.size() == 1) return problems.front();
    // Three problems give the first one followed by "; and 2 more like it".
    return problems.front() + "; and " + std::to_string(problems.size() - 1) + " more like it";
}
