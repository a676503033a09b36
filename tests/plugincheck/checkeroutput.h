// Runs plugincheck.exe (beside the test executable) on a DLL and reads back
// its JSON (one check per line, as the checker prints it) or its text.
#pragma once

#include <map>
#include <string>

struct ReportedCheck {
    std::string status;
    std::string reason;
};

struct CheckerRun {
    unsigned long exitCode = 0;
    std::map<std::string, ReportedCheck> checks;
    std::string output;
};

// With --json, the checks read back.
CheckerRun RunChecker(const std::string& arguments);
// As given, the output kept as it came.
CheckerRun RunCheckerText(const std::string& arguments);

