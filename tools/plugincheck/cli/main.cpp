// plugincheck: loads a plugin DLL, runs every check of the plugin contract on
// it (each group of checks in a child process of its own, side by side, with
// a watchdog on every call), writes its reports and exits 0 only when nothing
// failed. With --soak it drives random host calls instead.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "plugincheck/catalogue/checkcatalogue.h"
#include "plugincheck/child/childoptions.h"
#include "plugincheck/report/checkreference.h"
#include "plugincheck/child/childprocess.h"
#include "plugincheck/desktop/boxcost.h"
#include "plugincheck/catalogue/elapsed.h"
#include "plugincheck/catalogue/sharedends.h"
#include "plugincheck/checks/filechecks.h"
#include "plugincheck/child/groupchild.h"
#include "plugincheck/child/groupprotocol.h"
#include "plugincheck/child/grouprunner.h"
#include "options.h"
#include "plugincheck/child/outputring.h"
#include "hosttext/programpath.h"
#include "plugincheck/replay/replayrun.h"
#include "plugincheck/report/report.h"
#include "plugincheck/report/sessiontimeline.h"
#include "plugincheck/report/soakpage.h"
#include "reportfiles.h"
#include "selection.h"
#include "plugincheck/soak/soakfigures.h"
#include "plugincheck/soak/shrunksession.h"
#include "plugincheck/soak/soakreplay.h"

using namespace plugincheck;

namespace {

// The C runtime leaves a stream to a console or character device unbuffered
// and writes it a character at a time, each write a round trip to the
// console (under Wine, to the wineserver), which in a terminal costs more
// than the checks. The reports go out in blocks instead; returning from main
// flushes.
void BufferStandardStreams() {
    std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
    std::setvbuf(stderr, nullptr, _IOFBF, 1 << 12);
}

unsigned JobCount(const Options& options, size_t groups) {
    unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<size_t>(jobs, std::max<size_t>(groups, 1)));
}

// The groups that load the plugin, each in its child process, `jobs` at a
// time, the longest first.
std::vector<CheckResult> RunLoadingGroups(const std::vector<std::pair<const CheckGroup*, std::set<std::string>>>& work,
                                          GroupSettings settings, unsigned jobs, std::atomic<long>& boxCostMs) {
    // The Wine desktop (its window and the process that serves it)
    // comes with the first window made. Children that all make their first
    // window at once each start a desktop process of their own, and all but
    // one of them end again; asked for here, on a thread of its own, while
    // the children start (they make no window in their first moments), it
    // is there when they need it. The same thread then measures what a box
    // costs on this desktop, which the watchdogs and the report need only
    // once a call runs long.
    std::thread desktop;
    boxCostMs = work.empty() ? -1 : kBoxCostUnknown;
    settings.boxCostMs = &boxCostMs;
    if (!work.empty())
        desktop = std::thread([&boxCostMs] {
            GetDesktopWindow();
            boxCostMs = MeasureBoxCostMs();
        });
    std::vector<size_t> startOrder(work.size());
    for (size_t i = 0; i < work.size(); ++i) startOrder[i] = i;
    std::stable_sort(startOrder.begin(), startOrder.end(),
                     [&](size_t a, size_t b) { return StartRank(work[a].first->name) < StartRank(work[b].first->name); });
    std::vector<std::vector<CheckResult>> byGroup(work.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t n; (n = next++) < work.size();) {
            size_t i = startOrder[n];
            byGroup[i] = RunGroupInChild(work[i].first->name, work[i].second, settings);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    if (desktop.joinable()) desktop.join();
    std::vector<CheckResult> results;
    for (auto& group : byGroup) results.insert(results.end(), group.begin(), group.end());
    return results;
}

// The results in catalogue order, each marked when it ran only because another needed it.
std::vector<CheckResult> InCatalogueOrder(std::vector<CheckResult> results, const Selection& selection) {
    std::vector<CheckResult> ordered;
    for (const CheckInfo& info : CheckCatalogue())
        for (CheckResult& r : results)
            if (r.name == info.name) {
                auto needed = selection.neededBy.find(r.name);
                if (needed != selection.neededBy.end()) r.neededBy = needed->second;
                ordered.push_back(std::move(r));
            }
    return ordered;
}

// Every check the selection ran has its row: one that came back from no
// group (a child lost it) is reported as crashed, so the run cannot pass
// with a row fewer.
void AddMissingRows(std::vector<CheckResult>& results, const Selection& selection) {
    for (const std::string& name : selection.run) {
        bool reported = std::any_of(results.begin(), results.end(), [&](const CheckResult& r) { return r.name == name; });
        if (reported) continue;
        CheckResult missing;
        missing.name = name;
        missing.verdict = MakeVerdict(CheckStatus::Crashed, "no result came back for this check");
        results.push_back(missing);
    }
}

// The state rows judge the calls of their own road as they come; a breach
// that the probe saw in another check's calls fails the row as well, named
// with that check, unless the row failed by its own judgement already.
void FoldStateNotes(std::vector<CheckResult>& results) {
    for (size_t i = 0; i < results.size(); ++i)
        for (const StateNote& note : results[i].stateNotes)
            for (CheckResult& row : results) {
                if (row.name != note.check || FailsRun(row.status()) || row.name == results[i].name) continue;
                row.verdict = MakeVerdict(CheckStatus::Fail, "in " + results[i].name + ": " + note.reason, row.verdict.figure);
                row.seenIn = results[i].name;
            }
}

// On a slow desktop a hang may be the desktop's: each hung row says so, with the fix.
void AddSlowDesktopHints(std::vector<CheckResult>& results, long boxCostMs) {
    std::string hint = SlowDesktopHint(boxCostMs);
    if (hint.empty()) return;
    for (CheckResult& r : results)
        if (r.status() == CheckStatus::Hung) r.verdict.reason = hint + "; " + r.verdict.reason;
}

// The command that runs one check again, alone with what it needs, with the
// plugin named as the user named it (under Wine a Linux path stays one).
void AddReproduceCommands(std::vector<CheckResult>& results, const Options& options) {
    const std::string& plugin = options.plugin;
    for (CheckResult& r : results) {
        if (!FailsRun(r.status())) continue;
        r.reproduce = "plugincheck --only " + (r.seenIn.empty() ? r.name : r.seenIn + "," + r.name);
        if (options.callTimeoutMs != Options().callTimeoutMs)
            r.reproduce += " --call-timeout " + std::to_string(options.callTimeoutMs / 1000);
        if (options.timeoutGiven) r.reproduce += " --timeout " + std::to_string(options.timeoutSeconds);
        r.reproduce += " " + QuoteArgument(plugin);
    }
}

// A file that cannot be a plugin at all gets one line in the text report.
std::string WhyNothingRan(const std::string& whyNotLoadable, const std::vector<CheckResult>& results) {
    if (!whyNotLoadable.empty()) return whyNotLoadable;
    for (const CheckResult& r : results)
        if (r.name == "library-loads" && r.status() == CheckStatus::Fail) return r.verdict.reason;
    return {};
}

void WriteReports(const std::vector<OutputTarget>& targets, const ReportFiles& files, const RunReport& report,
                  const std::string& whyNothingRan) {
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].file.empty() && targets[i].format == "text" && !whyNothingRan.empty()) {
            std::printf("plugincheck: %s: %s\n", report.plugin.c_str(), whyNothingRan.c_str());
            continue;
        }
        WriteReport(files.Stream(i), targets[i].format, report);
    }
}

// Exit code 2 for a report that cannot be written, as for a wrong command line.
int UsageError(const std::string& error) {
    std::fprintf(stderr, "plugincheck: %s\n", error.c_str());
    return 2;
}

int RunChecks(const Options& options) {
    auto start = std::chrono::steady_clock::now();
    Selection selection;
    std::string error;
    if (!SelectChecks(options.only, options.skip, selection, error)) return UsageError(error);
    std::vector<OutputTarget> targets = TargetsOf(options);
    ReportFiles files;
    if (!files.Open(targets, error)) return UsageError(error);
    RunReport report;
    report.plugin = hosttext::FullPath(options.plugin);
    report.paths = PathsOf(report.plugin, hosttext::FullPath(options.sourceRoot.empty() ? "." : options.sourceRoot));
    FileFacts file = ReadFileFacts(report.plugin);
    std::string whyNotLoadable = WhyNotLoadable(file);
    std::vector<CheckResult> results;
    std::vector<std::pair<const CheckGroup*, std::set<std::string>>> work;
    for (const CheckGroup& group : CheckGroups()) {
        std::set<std::string> run;
        for (const CheckInfo& info : group.checks)
            if (selection.run.count(info.name)) run.insert(info.name);
        if (run.empty()) continue;
        if (group.runInChild == nullptr) {
            std::vector<CheckResult> fileResults = RunFileGroup(file, run);
            results.insert(results.end(), fileResults.begin(), fileResults.end());
        } else if (!whyNotLoadable.empty()) {
            for (const std::string& name : run) {
                CheckResult skipped;
                skipped.name = name;
                skipped.verdict = MakeVerdict(CheckStatus::Skipped, "nothing was loaded: " + whyNotLoadable);
                results.push_back(skipped);
            }
        } else {
            work.push_back({&group, run});
        }
    }
    GroupSettings settings{report.plugin, options.timeoutSeconds * 1000u, options.callTimeoutMs, options.verbose};
    if (options.plan) {
        for (const auto& group : work) std::printf("%s\n", GroupRunArguments(group.first->name, group.second, settings).c_str());
        return 0;
    }
    std::atomic<long> boxCostMs{-1};
    std::vector<CheckResult> loaded = RunLoadingGroups(work, settings, JobCount(options, work.size()), boxCostMs);
    results.insert(results.end(), loaded.begin(), loaded.end());
    AddMissingRows(results, selection);
    report.results = InCatalogueOrder(std::move(results), selection);
    FoldStateNotes(report.results);
    FoldSharedEnds(report.results);
    report.environment = SlowDesktopNote(boxCostMs);
    AddSlowDesktopHints(report.results, boxCostMs);
    for (CheckResult& r : report.results) {
        r.verdict.reason = ShortenedList(r.verdict.reason, kReasonLimit);
        r.verdict.figure = ShortenedList(r.verdict.figure, kFigureLimit);
    }
    AddReproduceCommands(report.results, options);
    report.durationMs = MillisecondsSince(start);
    WriteReports(targets, files, report, WhyNothingRan(whyNotLoadable, report.results));
    if (!files.Close(error)) return UsageError(error);
    return Summarise(report.results).failed() ? 1 : 0;
}

constexpr size_t kShrunkLimit = 20;
constexpr long kShrinkBudgetMs = 60000;

// What the shrinker found: its heading line, every call of the shrunk
// replay, and the command that plays its session (or why none was written).
struct ShrunkAccount {
    std::string heading;
    std::vector<std::string> calls;
    std::string last;
};

// `given`: the plugin as the user named it, for the command that replays the session.
ShrunkAccount ShrinkAndRecord(unsigned seed, long long lastStep, const std::string& plugin, const std::string& given,
                              unsigned long callTimeoutMs) {
    Shrunk shrunk = ShrinkSoak(seed, lastStep, {plugin, callTimeoutMs}, kShrunkLimit, kShrinkBudgetMs);
    ShrunkAccount account;
    if (!shrunk.found) {
        account.heading = "shrinking: no list of at most " + std::to_string(kShrunkLimit) + " steps that fails every time (" +
                          std::to_string(shrunk.replays) + " replays in " + std::to_string(shrunk.elapsedMs) + " ms)";
        return account;
    }
    std::string name = "plugincheck-replay-seed" + std::to_string(shrunk.list.seed) + ".session";
    std::string file = hosttext::FullPath(name);
    ReplayOutcome replay;
    std::string error;
    bool written = RecordShrunkSession(shrunk.list, {plugin, callTimeoutMs}, file, replay, error);
    account.heading = "shrunk to " + std::to_string(shrunk.list.steps.size()) + " steps (" + std::to_string(shrunk.replays) +
                      " replays in " + std::to_string(shrunk.elapsedMs) + " ms); every call of the replay:";
    account.calls = replay.told;
    account.last = written ? "replay: plugincheck --replay " + QuoteArgument(name) + " " + QuoteArgument(given)
                           : "no session written: " + error;
    return account;
}

void PrintShrunk(const ShrunkAccount& account) {
    std::printf("%s\n", account.heading.c_str());
    for (const std::string& call : account.calls) std::printf("  %s\n", call.c_str());
    if (!account.last.empty()) std::printf("%s\n", account.last.c_str());
}

// A recorded session: its replay's results in the formats asked for.
int RunSessionReplay(const Options& options) {
    auto start = std::chrono::steady_clock::now();
    std::string plugin = hosttext::FullPath(options.plugin);
    ReplayRun run = RunReplayInChild({options.replayFile, plugin, options.callTimeoutMs,
                                      options.timeoutGiven ? options.timeoutSeconds * 1000u : kSoakSilenceLimitMs});
    if (!run.refused.empty()) {
        std::fprintf(stderr, "plugincheck: %s: %s\n", options.replayFile.c_str(), run.refused.c_str());
        return 1;
    }
    std::vector<OutputTarget> targets = TargetsOf(options);
    ReportFiles files;
    std::string error;
    if (!files.Open(targets, error)) return UsageError(error);
    RunReport report;
    report.plugin = plugin;
    report.paths = PathsOf(report.plugin, hosttext::FullPath(options.sourceRoot.empty() ? "." : options.sourceRoot));
    report.results = std::move(run.results);
    report.durationMs = MillisecondsSince(start);
    SessionTimeline timeline{options.replayFile, &run.recorded, &run.replayed};
    report.timeline = &timeline;
    WriteReports(targets, files, report, {});
    if (!files.Close(error)) return UsageError(error);
    return Summarise(report.results).failed() ? 1 : 0;
}

// The soak and the entry costs load the plugin in a child: a file that cannot be
// a plugin gets one line instead. True when it said so.
bool SaidNotLoadable(const std::string& plugin) {
    std::string whyNotLoadable = WhyNotLoadable(ReadFileFacts(plugin));
    if (!whyNotLoadable.empty()) std::printf("plugincheck: %s: %s\n", plugin.c_str(), whyNotLoadable.c_str());
    return !whyNotLoadable.empty();
}

int RunSoakInChild(const Options& options) {
    std::string plugin = hosttext::FullPath(options.plugin);
    std::vector<OutputTarget> targets = TargetsOf(options);
    ReportFiles files;
    std::string error;
    if (!files.Open(targets, error)) return UsageError(error);
    if (SaidNotLoadable(plugin)) return 1;
    SoakChildRun run = RunSoakChild("--soak " + std::to_string(options.soakSteps) + " --seed " + std::to_string(options.seed),
                                    plugin, options.timeoutGiven ? options.timeoutSeconds * 1000u : kSoakSilenceLimitMs,
                                    options.callTimeoutMs);
    const GroupReport& report = run.report;
    SoakFigures& figures = run.figures;
    const std::string& crash = run.crash;
    figures.seed = options.seed;
    figures.boxes = static_cast<long long>(report.openBoxes.size());
    if (!crash.empty()) figures.crashes += 1;
    const std::string& format = targets.front().format;
    bool failed = !crash.empty() || figures.breaches() > 0;
    // The breach's step, or for a child that ended the step of its last announced call.
    long long lastStep = figures.firstFailureStep;
    if (lastStep < 0 && report.lastCall.compare(0, 5, "step ") == 0) lastStep = std::atoll(report.lastCall.c_str() + 5);
    if (format == "html") {
        // The page holds the shrunk calls too, so the shrinking comes first;
        // on the console as well, unless the page itself goes there.
        SoakPage page;
        page.plugin = options.plugin;
        page.figures = figures;
        page.points = run.points;
        page.crash = crash;
        page.requestedSteps = options.soakSteps;
        if (failed) {
            ShrunkAccount shrunk = ShrinkAndRecord(options.seed, lastStep, plugin, options.plugin, options.callTimeoutMs);
            if (!targets.front().file.empty()) PrintShrunk(shrunk);
            page.shrinking = shrunk.heading;
            page.shrunkCalls = shrunk.calls;
            page.replayCommand = shrunk.last;
        }
        PrintSoakHtml(files.Stream(0), page);
        if (!files.Close(error)) return UsageError(error);
    } else {
        bool json = format == "json";
        (json ? PrintSoakJson : PrintSoakText)(files.Stream(0), options.plugin, figures, crash, options.soakSteps);
        if (!files.Close(error)) return UsageError(error);
        if (failed && !json)
            PrintShrunk(ShrinkAndRecord(options.seed, lastStep, plugin, options.plugin, options.callTimeoutMs));
    }
    return figures.passed() && crash.empty() ? 0 : 1;
}

// A recorded session as a page, played against nothing.
int ViewSession(const Options& options) {
    session::Session recorded;
    std::string error;
    if (!session::ReadSession(options.viewFile, recorded, error)) {
        std::fprintf(stderr, "plugincheck: %s: %s\n", options.viewFile.c_str(), error.c_str());
        return 1;
    }
    ReportFiles files;
    if (!files.Open(options.outputs.empty() ? std::vector<OutputTarget>{{"html", ""}} : options.outputs, error))
        return UsageError(error);
    SessionTimeline timeline{options.viewFile, &recorded, nullptr};
    PrintSessionPage(files.Stream(0), timeline);
    if (!files.Close(error)) return UsageError(error);
    return 0;
}

// The entry costs run in a child like every group; their table comes back as its output.
int RunEntryCostsInChild(const Options& options) {
    std::string plugin = hosttext::FullPath(options.plugin);
    if (SaidNotLoadable(plugin)) return 1;
    ChildOutcome outcome = RunCheckerChild(ChildCommandLine(kEntryCostsRun, "", plugin), options.timeoutSeconds * 1000u);
    GroupReport report = ParseGroupOutput(outcome.lines);
    std::printf("plugincheck --bench %s\n", plugin.c_str());
    for (const std::string& line : report.otherLines) std::printf("%s\n", line.c_str());
    if (!report.done)
        std::printf("the bench did not finish: %s\n",
                    CrashReason(outcome, options.timeoutSeconds * 1000u, options.callTimeoutMs, report).c_str());
    return report.done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    BufferStandardStreams();
    std::string error;
    if (IsChildCommandLine(argc, argv)) {
        ChildOptions child;
        if (!ParseChildOptions(argc, argv, child, error)) {
            std::fprintf(stderr, "plugincheck: %s\n", error.c_str());
            return 2;
        }
        RunGroupChildAndExit(child);
    }
    Options options;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "plugincheck: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::printf("%s", UsageText());
        return 0;
    }
    if (options.version) {
        std::printf("plugincheck %s\n", kToolVersion);
        return 0;
    }
    if (options.list) {
        PrintCatalogue(stdout);
        return 0;
    }
    if (options.reference) {
        PrintReference(stdout);
        return 0;
    }
    if (options.entryCosts) return RunEntryCostsInChild(options);
    if (!options.viewFile.empty()) return ViewSession(options);
    if (!options.replayFile.empty()) return RunSessionReplay(options);
    return options.soakSteps > 0 ? RunSoakInChild(options) : RunChecks(options);
}
