// Every check the checker knows: its kebab-case name, the group it runs in
// and its one-line description. A group is the unit that runs in a child
// process of its own; the "file" group reads the DLL's file only and runs in
// the checker itself.
#pragma once

#include <string>
#include <vector>

struct CheckInfo {
    const char* name;
    const char* group;
    const char* description;
};

const std::vector<CheckInfo>& CheckCatalogue();
const CheckInfo* FindCheck(const std::string& name);
// The groups in the order they run, each listed once.
std::vector<std::string> CheckGroups();
// The checks of one group, in catalogue order.
std::vector<const CheckInfo*> ChecksOfGroup(const std::string& group);

constexpr const char* kFileGroup = "file";
