#include "soakreplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "plugincheck/child/childprocess.h"
#include "plugincheck/catalogue/elapsed.h"
#include "plugincheck/child/groupprotocol.h"
#include "plugincheck/child/groupchild.h"
#include "plugincheck/child/grouprunner.h"

namespace plugincheck {

namespace {

std::string StepList(const std::vector<long long>& steps) {
    std::string list;
    for (long long step : steps) list += (list.empty() ? "" : ",") + std::to_string(step);
    return list.empty() ? "-" : list;
}

}  // namespace

SoakChildRun RunSoakChild(const std::string& arguments, const std::string& plugin, DWORD silenceLimitMs,
                          unsigned long callTimeoutMs) {
    SoakChildRun run;
    // Every call and turn is announced, so the soak has no limit as a whole:
    // each call has the call limit, and the child may not fall silent longer
    // than `silenceLimitMs` between them.
    CallWatchdog watchdog(callTimeoutMs, silenceLimitMs);
    run.outcome = RunCheckerChild(ChildCommandLine(kSoakRun, arguments, plugin), INFINITE, &watchdog);
    run.report = ParseGroupOutput(run.outcome.lines);
    TakeSoakPoints(run.report.otherLines, run.points);
    bool reported = false;
    for (const std::string& line : run.report.otherLines) reported |= ParseSoakLine(line, run.figures);
    std::string offThread;
    for (const std::string& line : run.report.otherLines)
        if (offThread.empty() && line.compare(0, std::strlen(kSoakOffThreadLine), kSoakOffThreadLine) == 0)
            offThread = line.substr(std::strlen(kSoakOffThreadLine));
    run.figures.firstOffThread = offThread;
    if (!reported || !run.report.done) {
        run.crash = run.outcome.started ? CrashReason(run.outcome, silenceLimitMs, callTimeoutMs, run.report)
                                        : run.outcome.startError;
        if (!offThread.empty()) {
            run.figures.callbacksOffThread = std::max(run.figures.callbacksOffThread, 1LL);
            run.crash = "after a callback from a thread of the plugin's (" + offThread + "; " + kOffThreadCure +
                        "): " + run.crash;
        }
    }
    return run;
}

ReplayOutcome RunReplay(const ReplayList& list, const ReplaySettings& settings) {
    SoakChildRun run = RunSoakChild("--seed " + std::to_string(list.seed) + " --replay-steps " + StepList(list.steps),
                                    settings.plugin, kSoakSilenceLimitMs, settings.callTimeoutMs);
    ReplayOutcome replay;
    replay.figures = run.figures;
    replay.crash = run.crash;
    for (const std::string& line : run.outcome.lines)
        if (line.compare(0, 6, "@call ") == 0) replay.told.push_back(line.substr(6));
    replay.breached = !replay.crash.empty() || replay.figures.breaches() > 0;
    return replay;
}

Shrunk ShrinkSoak(unsigned seed, long long lastStep, const ReplaySettings& settings, size_t limit, long budgetMs) {
    auto start = std::chrono::steady_clock::now();
    Shrunk shrunk;
    auto fails = [&](const std::vector<long long>& steps) {
        ++shrunk.replays;
        return RunReplay({seed, steps}, settings).breached;
    };
    auto inTime = [&] { return MillisecondsSince(start) < budgetMs; };
    std::vector<long long> steps;
    if (!fails({})) {
        // The last step alone often is the one; otherwise halve the rest away
        // (chunks, then their complements) while the remainder still fails.
        if (lastStep >= 0 && fails({lastStep})) {
            steps = {lastStep};
        } else {
            for (long long step = 0; step <= lastStep; ++step) steps.push_back(step);
            size_t chunks = 2;
            while (steps.size() >= 2 && inTime()) {
                size_t size = (steps.size() + chunks - 1) / chunks;
                bool reduced = false;
                for (size_t at = 0; at < steps.size() && !reduced && inTime(); at += size) {
                    std::vector<long long> chunk(steps.begin() + at, steps.begin() + std::min(steps.size(), at + size));
                    std::vector<long long> rest(steps.begin(), steps.begin() + at);
                    rest.insert(rest.end(), steps.begin() + std::min(steps.size(), at + size), steps.end());
                    if (fails(chunk)) {
                        steps = chunk;
                        chunks = 2;
                        reduced = true;
                    } else if (chunks > 2 && fails(rest)) {
                        steps = rest;
                        chunks = std::max<size_t>(chunks - 1, 2);
                        reduced = true;
                    }
                }
                if (!reduced) {
                    if (chunks >= steps.size()) break;
                    chunks = std::min(steps.size(), chunks * 2);
                }
            }
        }
    }
    shrunk.list = {seed, steps};
    // Short enough, and failing every time.
    shrunk.found = steps.size() <= limit && fails(steps) && fails(steps) && fails(steps);
    shrunk.elapsedMs = MillisecondsSince(start);
    return shrunk;
}

}  // namespace plugincheck
