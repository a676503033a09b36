#include "childoptions.h"

#include <cstdlib>

#include "childprocess.h"
#include "hosttext/programpath.h"
#include "plugincheck/catalogue/checkcatalogue.h"

namespace plugincheck {

bool IsChildCommandLine(int argc, char** argv) { return argc > 1 && std::string(argv[1]) == kChildMode; }

bool ParseChildOptions(int argc, char** argv, ChildOptions& o, std::string& error) {
    if (!IsChildCommandLine(argc, argv) || argc < 3) {
        error = "the child's command line names no run";
        return false;
    }
    o.run = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            o.verbose = true;
            continue;
        }
        if (arg.compare(0, 2, "--") != 0) {
            if (!o.plugin.empty()) {
                error = "more than one plugin named: " + arg;
                return false;
            }
            o.plugin = arg;
            continue;
        }
        if (i + 1 >= argc) {
            error = arg + " needs a value";
            return false;
        }
        const std::string v = argv[++i];
        if (arg == "--run") {
            for (const std::string& name : SplitNames(v)) o.plan.run.insert(name);
        } else if (arg == "--omit") {
            for (const std::string& name : SplitNames(v)) o.plan.crashed.insert(name);
        } else if (arg == "--soak") {
            o.soakSteps = std::atoll(v.c_str());
        } else if (arg == "--seed") {
            o.soakSeed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (arg == "--replay-steps") {
            o.replay = true;
            for (const std::string& step : SplitNames(v == "-" ? "" : v)) o.replaySteps.push_back(std::atoll(step.c_str()));
        } else if (arg == "--session") {
            o.sessionFile = v;
        } else if (arg == "--output-ring") {
            o.outputRing = v;
        } else {
            error = "unknown option of the child " + arg;
            return false;
        }
    }
    if (o.plugin.empty()) {
        error = "the child's command line names no plugin";
        return false;
    }
    return true;
}

std::string ChildCommandLine(const std::string& run, const std::string& arguments, const std::string& plugin) {
    return QuoteArgument(hosttext::ProgramPath()) + " " + kChildMode + " " + run + (arguments.empty() ? "" : " " + arguments) +
           " " + QuoteArgument(plugin);
}

}  // namespace plugincheck
