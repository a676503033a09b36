// Every check the checker knows, each from one row: its kebab-case name, its
// one-line description, why a host needs it and the cure for a plugin that
// fails it, the checks of its group it needs, and the function that runs it.
// The list, the filters, the run order, the name of every result and the
// reference of the checks (--reference, doc/checks.md) come from these rows. A group is the unit that runs in a child
// process of its own; the "file" group reads the DLL's file only and runs in
// the checker itself.
#pragma once

#include <string>
#include <vector>

#include "plugincheck/checks/checkgroups.h"
#include "checkresult.h"

namespace plugincheck {

struct ChildOptions;

// What a row needs of the machine besides the plugin. A row that needs
// something the machine lacks fails the run, saying what is missing, instead
// of passing or skipping quietly (MissingResource in rowrunner.h).
enum class Resource { None, Desktop };

// A row as a group file writes it, typed by the state its group's checks share.
template <class State>
struct CheckRow {
    const char* name;
    const char* description;
    // Markdown, for the reference only (the list and the reports carry the
    // description alone): what a host suffers from a plugin that breaks the
    // rule, and what the author changes (the call, the line, the declaration).
    const char* why;
    const char* cure;
    const char* needs;  // comma-separated names of earlier rows of the same group, or ""
    Verdict (*run)(State&);
    Resource resource = Resource::None;  // Desktop: it shows or works the plugin's windows
};

// A row without its function, for everything but running it.
struct CheckInfo {
    const char* name;
    const char* group;
    const char* description;
    const char* why;
    const char* cure;
    std::vector<std::string> needs;
    Resource resource = Resource::None;
};

struct CheckGroup {
    const char* name;
    std::vector<CheckInfo> checks;
    // Runs the group in a child process and ends it; null for the file group.
    void (*runInChild)(const ChildOptions&);
    // Every row judges one road that the first of them drives: a crash or a
    // hang in it is the end of every row, not only of the one that drove it.
    bool rowsShareOneRoad = false;
};

std::vector<std::string> SplitNames(const std::string& commaList);

template <class State, size_t N>
CheckGroup MakeGroup(const char* group, const CheckRow<State> (&rows)[N], void (*runInChild)(const ChildOptions&)) {
    CheckGroup made{group, {}, runInChild};
    for (const CheckRow<State>& row : rows)
        made.checks.push_back({row.name, group, row.description, row.why, row.cure, SplitNames(row.needs), row.resource});
    return made;
}

// The groups in the order they run.
const std::vector<CheckGroup>& CheckGroups();
const CheckGroup* FindGroup(const std::string& name);
// A group's place in the order the groups start in when they run side by
// side (checkgroups.h: the longest first); a group not in that order comes
// after every one that is.
size_t StartRank(const std::string& group);
// Every row, in run order.
const std::vector<CheckInfo>& CheckCatalogue();
const CheckInfo* FindCheck(const std::string& name);

// The groups, one file each, listed in checkgroups.h.
#define PLUGINCHECK_DECLARE_GROUP(name) const CheckGroup& name##Group();
PLUGINCHECK_CHECK_GROUPS(PLUGINCHECK_DECLARE_GROUP)
#undef PLUGINCHECK_DECLARE_GROUP

constexpr const char* kFileGroup = "file";

}  // namespace plugincheck
