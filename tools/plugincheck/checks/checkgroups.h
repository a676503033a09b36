// The check groups in the order they run, one line each: X(Name) stands for
// NameGroup(), which the group's file in this folder defines from its rows
// (group_*.cpp; filechecks.cpp for the file group). A new group is its file
// and one line here.
#pragma once

#define PLUGINCHECK_CHECK_GROUPS(X) \
    X(File)                         \
    X(Texts)                        \
    X(Road)                         \
    X(Reload)                       \
    X(Names)                        \
    X(KeptPointers)                 \
    X(Panel)                        \
    X(Failures)                     \
    X(Unload)                       \
    X(Leftovers)                    \
    X(State)                        \
    X(FpState)                      \
    X(HostProcess)

// The order the groups start in when they run side by side: the longest
// first (those that drive a plugin's whole road, its panel and boxes
// included), so that with fewer cores than groups no long group starts last.
// A group not named here starts after these.
#define PLUGINCHECK_LONGEST_FIRST \
    "fpstate", "road", "state", "hostprocess", "leftovers", "reload", "panel", "unload", "kept-pointers", "failures", "names", "texts"
