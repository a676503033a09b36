// What a run's filters choose: the checks --only names (all when it is not
// given) less those --skip names, plus every check a chosen one needs that
// --skip did not name. A name or pattern that matches no check is an error.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace plugincheck {

struct Selection {
    std::set<std::string> run;
    std::map<std::string, std::string> neededBy;  // added for these chosen checks
};

bool SelectChecks(const std::vector<std::string>& only, const std::vector<std::string>& skip, Selection& selection,
                  std::string& error);
// Whether a filter pattern (a name, or a prefix ending in '*') matches a name.
bool PatternMatches(const std::string& pattern, const std::string& name);
// The check names closest to a mistyped one, nearest first.
std::vector<std::string> NearestNames(const std::string& typed, size_t count = 3);

}  // namespace plugincheck
