#include "options.h"

#include <cstdlib>
#include <type_traits>

#include "plugincheck/catalogue/checkcatalogue.h"
#include "plugincheck/report/report.h"

namespace plugincheck {

namespace {

// A whole number in [minimum, maximum], nothing after it.
bool ParseNumber(const std::string& text, unsigned long long minimum, unsigned long long maximum,
                 unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 12) return false;
    out = std::strtoull(text.c_str(), nullptr, 10);
    return out >= minimum && out <= maximum;
}

}  // namespace

unsigned DefaultCallTimeoutMs() {
    const char* given = std::getenv("ZEPHYRA_CALL_TIMEOUT");
    if (given != nullptr && *given >= '0' && *given <= '9') {
        char* end = nullptr;
        const unsigned long seconds = std::strtoul(given, &end, 10);
        if (*end == '\0' && seconds >= 1 && seconds <= 3600) return static_cast<unsigned>(seconds * 1000);
    }
    return 2000;
}

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string v;
        auto value = [&]() {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        auto number = [&](unsigned long long minimum, unsigned long long maximum, auto& out) {
            unsigned long long n = 0;
            if (!value()) return false;
            if (!ParseNumber(v, minimum, maximum, n)) {
                error = arg + " needs a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum) +
                        ", not \"" + v + "\"";
                return false;
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(n);
            return true;
        };
        bool ok = true;
        if (arg == "--json") o.outputs.push_back({"json", ""});
        else if (arg == "--format") {
            ok = value();
            if (ok && !KnownFormat(v)) {
                error = "unknown format \"" + v + "\": text, json, junit, sarif, github or html";
                return false;
            }
            if (ok) o.outputs.push_back({v, ""});
        } else if (arg == "--output") {
            ok = value();
            if (ok && (o.outputs.empty() || !o.outputs.back().file.empty())) {
                error = "--output " + v + " follows no --format of its own";
                return false;
            }
            if (ok) o.outputs.back().file = v;
        }
        else if (arg == "--list") o.list = true;
        else if (arg == "--reference") o.reference = true;
        else if (arg == "--verbose") o.verbose = true;
        else if (arg == "--bench") o.entryCosts = true;
        else if (arg == "--plan") o.plan = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--version") o.version = true;
        else if (arg == "--only") { ok = value(); o.only = SplitNames(v); }
        else if (arg == "--skip") { ok = value(); o.skip = SplitNames(v); }
        else if (arg == "--source-root") { ok = value(); o.sourceRoot = v; }
        else if (arg == "--replay") { ok = value(); o.replayFile = v; }
        else if (arg == "--view") { ok = value(); o.viewFile = v; }
        else if (arg == "--timeout") { ok = number(1, 86400, o.timeoutSeconds); o.timeoutGiven = true; }
        else if (arg == "--call-timeout") { unsigned seconds = 0; ok = number(1, 3600, seconds); o.callTimeoutMs = seconds * 1000; }
        else if (arg == "--jobs") ok = number(1, 64, o.jobs);
        else if (arg == "--soak") ok = number(1, 100000000, o.soakSteps);
        else if (arg == "--seed") ok = number(0, 4294967295ull, o.seed);
        else if (arg.compare(0, 2, "--") == 0) { error = "unknown option " + arg; return false; }
        else if (o.plugin.empty()) o.plugin = arg;
        else { error = "more than one plugin named: " + arg; return false; }
        if (!ok) return false;
    }
    int toStdout = 0;
    for (const OutputTarget& target : o.outputs) toStdout += target.file.empty();
    if (toStdout > 1) {
        error = "more than one format on standard output: give each but one an --output FILE";
        return false;
    }
    if (o.soakSteps > 0 &&
        (o.outputs.size() > 1 || (o.outputs.size() == 1 && o.outputs[0].format != "text" && o.outputs[0].format != "json" &&
                                   o.outputs[0].format != "html"))) {
        error = "--soak writes one report, text or json, or its page (html)";
        return false;
    }
    if (!o.viewFile.empty()) {
        if (o.outputs.size() > 1 || (o.outputs.size() == 1 && o.outputs[0].format != "html")) {
            error = "--view writes one page: --format html";
            return false;
        }
        if (!o.plugin.empty()) {
            error = "--view shows a session and runs no plugin: " + o.plugin;
            return false;
        }
        return true;
    }
    if (!o.list && !o.reference && !o.help && !o.version && o.plugin.empty()) {
        error = "no plugin DLL named";
        return false;
    }
    return true;
}

const char* UsageText() {
    return "usage: plugincheck [--format F [--output FILE]]... [--source-root DIR] [--only NAMES] [--skip NAMES] [--verbose]\n"
           "                  [--call-timeout SECONDS] [--timeout SECONDS] [--jobs N] [--plan] PLUGIN.dll\n"
           "       plugincheck --soak STEPS [--seed N] [--format text|json|html [--output FILE]] [--timeout SECONDS] PLUGIN.dll\n"
           "       plugincheck --replay SESSION [--format F [--output FILE]]... [--call-timeout SECONDS] [--timeout SECONDS]\n"
           "                  PLUGIN.dll\n"
           "       plugincheck --view SESSION [--format html [--output FILE]]\n"
           "       plugincheck --bench PLUGIN.dll\n"
           "       plugincheck --list | --reference | --help | --version\n"
           "F: text (default), json, junit, sarif, github or html; several at once, each but one with --output FILE.\n"
           "  html is one page to open in a browser, nothing fetched from elsewhere: every check with its status,\n"
           "  reason, figure and reproduce command, the callbacks (--verbose) and the boxes; for --soak its figures\n"
           "  over the steps as plots; for --replay the session's timeline with the first difference marked.\n"
           "--json: the same as --format json.\n"
           "--source-root: the folder the reports' paths are relative to (SARIF's SRCROOT, the GitHub annotations'\n"
           "  file); default the current folder. Under Wine every path is written as Linux writes it.\n"
           "NAMES: comma-separated check names, each may end in '*'; a name that matches no check is an error.\n"
           "  A check that a chosen check needs runs too, reported as needed.\n"
           "--call-timeout: a call into the plugin that has not returned by then is reported hung (default 2, or the\n"
           "  seconds in the environment variable ZEPHYRA_CALL_TIMEOUT).\n"
           "--timeout: the limit for one group's child process as a whole (default 30); in the soak and the\n"
           "  replay, the longest the child may go without a word between its calls (every call and turn is\n"
           "  announced; default 30).\n"
           "--jobs: groups run side by side, each in its own process (default: the number of cores).\n"
           "--plan: runs nothing; prints each run of a group of the chosen checks that calls the plugin, one a\n"
           "  line: the arguments that, with the plugin after them, run it in plugincheck's process alone (without\n"
           "  watchdog), for a debugger: `plugin-launch.sh debug-check` runs them under gdb.\n"
           "--reference: every check as markdown: what it asks, why a host needs it, the cure (doc/checks.md).\n"
           "--bench: what each entry point costs against an empty call of the same shape, as a table.\n"
           "--verbose: the text report lists every callback the plugin made, decoded with the catalogue's names.\n"
           "--soak: STEPS random host calls after a warm-up of 2,000 (and one destroy, create and show). It fails on\n"
           "  a crash, a call that removes other argument bytes than the contract's, a text block left with a wrong\n"
           "  count, a callback after DLLDestroy or off the host's thread, or growth between the end of the warm-up\n"
           "  and the end: windows, threads, handles (the value the next handle gets) and GDI and USER objects not\n"
           "  at all, the heap by more than 1,024 bytes (both readings with the plugin's tables in the same state).\n"
           "  Wine counts no GDI or USER objects, so the checker counts those the plugin makes and deletes through\n"
           "  its own imports.\n"
           "  A failing soak is shrunk (at most 20 steps, at most 60 s) to a list that fails every time, run once more\n"
           "  through pluginrecorder.dll and written as the session plugincheck-replay-seedN.session.\n"
           "--replay SESSION: plays a session that pluginrecorder.dll recorded in a host, or a shrunk soak's, against\n"
           "  the plugin; it fails on each host event where the plugin does other than recorded, and on a call that\n"
           "  breaks the contract as the soak judges it. The plugin runs in a child process with a watchdog on\n"
           "  every call (--call-timeout); one that hangs, crashes or ends its process is reported hung or\n"
           "  crashed at the session's line it was in. A session that cannot be played (no header or another\n"
           "  version, truncated, an entry point the plugin lacks) gives one line and exits 1.\n"
           "--view SESSION: the session as a page (html, the default and only format): the timeline of its events,\n"
           "  played against nothing.\n"
           "Exit code: 0 nothing failed, 1 a check failed, crashed or hung, 2 the command line is wrong or a report\n"
           "  cannot be written.\n";
}

}  // namespace plugincheck
