#include "checkresult.h"

namespace plugincheck {

namespace {
// By CheckStatus.
constexpr const char* kStatusNames[] = {"pass", "warning", "fail", "crashed", "hung", "skipped"};
static_assert(sizeof kStatusNames / sizeof kStatusNames[0] == kStatusCount, "one name per status");
}  // namespace

const char* StatusName(CheckStatus status) {
    int index = static_cast<int>(status);
    return index >= 0 && index < kStatusCount ? kStatusNames[index] : "?";
}

bool ParseStatus(const std::string& name, CheckStatus& status) {
    for (int i = 0; i < kStatusCount; ++i)
        if (name == kStatusNames[i]) {
            status = StatusAt(i);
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

std::string ShortenedList(const std::string& list, size_t limit) {
    if (list.size() <= limit) return list;
    const char* separator = list.find("; ") != std::string::npos ? "; " : ", ";
    std::vector<std::string> items;
    for (size_t start = 0;;) {
        size_t end = list.find(separator, start);
        items.push_back(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    std::string kept;
    size_t count = 0;
    while (count < items.size() && kept.size() + (kept.empty() ? 0 : 2) + items[count].size() <= limit)
        AppendItem(kept, items[count++], separator);
    if (count == 0) {
        kept = items.front().substr(0, limit) + "...";
        count = 1;
    }
    if (count == items.size()) return kept;
    return kept + separator + "and " + std::to_string(items.size() - count) + " more";
}

}  // namespace plugincheck
