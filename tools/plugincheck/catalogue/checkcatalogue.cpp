#include "checkcatalogue.h"

namespace plugincheck {

std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

const std::vector<CheckGroup>& CheckGroups() {
#define PLUGINCHECK_GROUP_ITEM(name) name##Group(),
    static const std::vector<CheckGroup> groups = {PLUGINCHECK_CHECK_GROUPS(PLUGINCHECK_GROUP_ITEM)};
#undef PLUGINCHECK_GROUP_ITEM
    return groups;
}

const CheckGroup* FindGroup(const std::string& name) {
    for (const CheckGroup& group : CheckGroups())
        if (name == group.name) return &group;
    return nullptr;
}

size_t StartRank(const std::string& group) {
    static constexpr const char* kLongestFirst[] = {PLUGINCHECK_LONGEST_FIRST};
    size_t rank = 0;
    while (rank < std::size(kLongestFirst) && group != kLongestFirst[rank]) ++rank;
    return rank;
}

const std::vector<CheckInfo>& CheckCatalogue() {
    static const std::vector<CheckInfo> catalogue = [] {
        std::vector<CheckInfo> all;
        for (const CheckGroup& group : CheckGroups()) all.insert(all.end(), group.checks.begin(), group.checks.end());
        return all;
    }();
    return catalogue;
}

const CheckInfo* FindCheck(const std::string& name) {
    for (const CheckInfo& info : CheckCatalogue())
        if (name == info.name) return &info;
    return nullptr;
}

}  // namespace plugincheck
