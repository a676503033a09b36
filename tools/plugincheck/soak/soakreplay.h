// A failing soak made short: the steps of one seed that still fail when
// only they run (each step draws from its own generator, so it runs alone
// as it ran in the whole soak), found by removing steps while the rest still
// fails, within a time budget (shrunksession.h writes it as a session).
#pragma once

#include <string>
#include <vector>

#include "plugincheck/child/childprocess.h"
#include "plugincheck/child/groupprotocol.h"
#include "soakfigures.h"
#include "soakpoints.h"

namespace plugincheck {

// One child running the soak group with `arguments` (after the soak run's name, childoptions.h),
// a watchdog on each call and on silence between them.
struct SoakChildRun {
    ChildOutcome outcome;
    GroupReport report;
    SoakFigures figures;
    std::vector<SoakPoint> points;  // the figures over the steps, up to the end or the crash
    std::string crash;  // empty when the child finished and reported its figures
};

SoakChildRun RunSoakChild(const std::string& arguments, const std::string& plugin, DWORD silenceLimitMs,
                          unsigned long callTimeoutMs);

// The longest a soak child may write nothing unless --timeout says otherwise.
constexpr DWORD kSoakSilenceLimitMs = 30000;

struct ReplayList {
    unsigned seed = 1;
    std::vector<long long> steps;  // in the order they run
};

struct ReplayOutcome {
    bool breached = false;  // a crash, a hang or a breach of the contract
    SoakFigures figures;
    std::vector<std::string> told;  // every call of the replay, as the child told it
    std::string crash;
};

struct ReplaySettings {
    std::string plugin;
    unsigned long callTimeoutMs = 2000;
};

ReplayOutcome RunReplay(const ReplayList& list, const ReplaySettings& settings);

struct Shrunk {
    bool found = false;  // a list that failed three times in a row
    ReplayList list;
    int replays = 0;
    long elapsedMs = 0;
};

// Shrinks the steps 0..lastStep of the seed to a list of at most `limit`
// steps that fails, trying for at most `budgetMs`.
Shrunk ShrinkSoak(unsigned seed, long long lastStep, const ReplaySettings& settings, size_t limit, long budgetMs);


}  // namespace plugincheck
