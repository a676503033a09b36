/*
 * Turns the command line into Options in one pass from left to right and then checks the result as
 * a whole. The name lists gathered there later decide, pattern by pattern, which checks are
 * selected. The caller passes Options with their defaults, which stay in force for whatever is not
 * named.
 */
#include "options.h"

#include <cstdlib>
#include <cstring>

namespace {

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    size_t start = 0;
    // The comparison includes the end so that the last item is taken too; start then moves past
    // the size and the loop stops. Empty items are dropped: "a,,b," gives "a" and "b".
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

bool Matches(const std::string& pattern, const std::string& name) {
    // Only a final star is special. "mem*" compares three characters, so "memory" matches and "me"
    // does not; "*" alone matches every name.
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == name;
}

bool AnyMatches(const std::vector<std::string>& patterns, const std::string& name) {
    for (const std::string& p : patterns)
        if (Matches(p, name)) return true;
    return false;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like, even another option, and moves the
            // loop past it.
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--json") o.json = true;
        else if (arg == "--list") o.list = true;
        else if (arg == "--only") { if (!value(v)) return false; o.only = SplitList(v); }
        else if (arg == "--skip") { if (!value(v)) return false; o.skip = SplitList(v); }
        else if (arg == "--omit") { if (!value(v)) return false; o.omit = SplitList(v); }
        else if (arg == "--group") { if (!value(o.group)) return false; }
        else if (arg == "--timeout") { if (!value(v)) return false; o.timeoutSeconds = std::strtoul(v.c_str(), nullptr, 10); o.timeoutGiven = true; }
        else if (arg == "--soak" || arg == "--steps") { if (!value(v)) return false; o.soakSteps = std::atoll(v.c_str()); }
        else if (arg == "--seed") { if (!value(v)) return false; o.seed = std::strtoul(v.c_str(), nullptr, 10); }
        else if (arg.compare(0, 2, "--") == 0) { error = "unknown option " + arg; return false; }
        else if (o.plugin.empty()) o.plugin = arg;
        else { error = "more than one plugin named: " + arg; return false; }
    }
    if (!o.list && o.plugin.empty()) {
        error = "no plugin DLL named";
        return false;
    }
    // Text that is not a number parses as 0 and ends here as well.
    if (o.timeoutSeconds == 0) {
        error = "--timeout needs a number of seconds above 0";
        return false;
    }
    return true;
}

bool Selected(const Options& o, const std::string& check) {
    // An empty list of wanted names selects everything; a skip pattern wins over a wanted one.
    if (!o.only.empty() && !AnyMatches(o.only, check)) return false;
    return !AnyMatches(o.skip, check);
}

const char* UsageText() {
    return "usage: plugincheck [--json] [--only NAMES] [--skip NAMES] [--timeout SECONDS] PLUGIN.dll\n"
           "       plugincheck --soak STEPS [--seed N] [--json] [--timeout SECONDS] PLUGIN.dll\n"
           "       plugincheck --list\n"
           "NAMES: comma-separated check names, each may end in '*'. Exit code 0 only when nothing failed.\n";
}
