#include "commandline.h"

namespace plugintester {

namespace {

bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= ' ' && c != '\0'; }

// Reads the argument that starts at or after `p` into `argument`; returns
// where the scan stopped.
const char* ReadArgument(const char* p, std::string& argument) {
    argument.clear();
    while (IsSeparator(*p)) ++p;
    bool quoted = false;
    for (; *p && (quoted || !IsSeparator(*p)); ++p) {
        if (*p == '"')
            quoted = !quoted;
        else
            argument += *p;
    }
    return p;
}

}  // namespace

std::vector<std::string> CommandLineArguments(const char* commandLine) {
    std::vector<std::string> arguments;
    std::string argument;
    const char* p = ReadArgument(commandLine, argument);  // the program's own name
    while (*p) {
        p = ReadArgument(p, argument);
        if (!argument.empty()) arguments.push_back(argument);
    }
    return arguments;
}

std::optional<std::string> AutoLoadPath(const std::vector<std::string>& arguments,
                                        const std::string& programFolder) {
    switch (arguments.size()) {
        case 1:
            return arguments[0];
        case 2:
            return programFolder + arguments[1];
        default:
            return std::nullopt;
    }
}

}  // namespace plugintester
