#include "selection.h"

#include <algorithm>

#include "plugincheck/catalogue/checkcatalogue.h"

namespace plugincheck {

namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool AnyMatches(const std::vector<std::string>& patterns, const std::string& name) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) { return PatternMatches(p, name); });
}

// The first pattern that matches no check, or null.
const std::string* Unmatched(const std::vector<std::string>& patterns) {
    for (const std::string& p : patterns)
        if (std::none_of(CheckCatalogue().begin(), CheckCatalogue().end(),
                         [&](const CheckInfo& info) { return PatternMatches(p, info.name); }))
            return &p;
    return nullptr;
}

}  // namespace

bool PatternMatches(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

std::vector<std::string> NearestNames(const std::string& typed, size_t count) {
    std::string stem = !typed.empty() && typed.back() == '*' ? typed.substr(0, typed.size() - 1) : typed;
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const CheckInfo& info : CheckCatalogue()) {
        std::string name = info.name;
        // A pattern is compared with the same length of each name.
        std::string compared = stem.size() < typed.size() ? name.substr(0, stem.size()) : name;
        ranked.push_back({EditDistance(stem, compared), name});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (size_t i = 0; i < ranked.size() && i < count; ++i) nearest.push_back(ranked[i].second);
    return nearest;
}

bool SelectChecks(const std::vector<std::string>& only, const std::vector<std::string>& skip, Selection& selection,
                  std::string& error) {
    for (const std::vector<std::string>* list : {&only, &skip})
        if (const std::string* unknown = Unmatched(*list)) {
            std::string nearest;
            for (const std::string& name : NearestNames(*unknown)) AppendItem(nearest, name, ", ");
            error = "no check is called \"" + *unknown + "\"; the nearest are " + nearest + " (--list shows all)";
            return false;
        }
    const std::vector<CheckInfo>& rows = CheckCatalogue();
    for (const CheckInfo& info : rows)
        if ((only.empty() || AnyMatches(only, info.name)) && !AnyMatches(skip, info.name)) selection.run.insert(info.name);
    // Needs come earlier in the catalogue than the checks that have them, so
    // one pass from the end reaches the needs of needs.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (!selection.run.count(row->name)) continue;
        for (const std::string& need : row->needs)
            if (!selection.run.count(need) && !AnyMatches(skip, need)) {
                selection.run.insert(need);
                selection.neededBy[need] = row->name;
            }
    }
    return true;
}

}  // namespace plugincheck
