#include "checkresult.h"

namespace plugincheck {

namespace {
struct StatusRow {
    CheckStatus status;
    const char* name;
};
constexpr StatusRow kStatusNames[] = {
    {CheckStatus::Pass, "pass"},       {CheckStatus::Warning, "warning"}, {CheckStatus::Fail, "fail"},
    {CheckStatus::Crashed, "crashed"}, {CheckStatus::Hung, "hung"},       {CheckStatus::Skipped, "skipped"},
};
// This catches a missing name, but two names in the wrong order would still compile.
static_assert(sizeof kStatusNames / sizeof kStatusNames[0] == kStatusCount, "one name per status");
}  // namespace

const char* StatusName(CheckStatus status) {
    for (const StatusRow& row : kStatusNames)
        if (row.status == status) return row.name;
    return "?";
}

bool ParseStatus(const std::string& name, CheckStatus& status) {
    for (const StatusRow& row : kStatusNames)
        if (name == row.name) {
            status = row.status;
            return true;
        }
    return false;
}

bool FailsRun(CheckStatus status) noexcept {
    return status == CheckStatus::Fail || status == CheckStatus::Crashed || status == CheckStatus::Hung;
}

Verdict MakeVerdict(CheckStatus status, std::string reason, std::string figure) {
    return Verdict{status, std::move(reason), std::move(figure)};
}

void AppendItem(std::string& list, const std::string& item, const char* separator) {
    if (!list.empty()) list += separator;
    list += item;
}

std::string FirstOfMany(const std::vector<std::string>& problems) {
    if (problems.empty()) return {};
    if (problems.size() == 1) return problems.front();
    return problems.front() + "; and " + std::to_string(problems.size() - 1) + " more like it";
}

}  // namespace plugincheck
