// The files a run writes its reports to, opened before the run starts (a
// report that cannot be written is an error of the command line, found
// before minutes of checks) and closed with their write errors checked.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "options.h"

namespace plugincheck {

class ReportFiles {
public:
    ReportFiles() = default;
    ~ReportFiles();
    ReportFiles(const ReportFiles&) = delete;
    ReportFiles& operator=(const ReportFiles&) = delete;

    // Opens every target's file (standard output for one without); false,
    // with `error` naming the file, when one cannot be opened for writing.
    bool Open(const std::vector<OutputTarget>& targets, std::string& error);
    // The stream of the i-th target.
    std::FILE* Stream(size_t i) const { return streams_[i]; }
    // Flushes and closes; false, with `error`, when a write failed.
    bool Close(std::string& error);

private:
    std::vector<std::FILE*> streams_;
    std::vector<std::string> names_;
};

// The targets of a run: those given, or text on standard output.
std::vector<OutputTarget> TargetsOf(const Options& options);

}  // namespace plugincheck
