#include "reportfiles.h"

namespace plugincheck {

ReportFiles::~ReportFiles() {
    std::string ignored;
    Close(ignored);
}

bool ReportFiles::Open(const std::vector<OutputTarget>& targets, std::string& error) {
    for (const OutputTarget& target : targets) {
        std::FILE* stream = target.file.empty() ? stdout : std::fopen(target.file.c_str(), "wb");
        if (stream == nullptr) {
            error = "cannot write the " + target.format + " report to " + target.file;
            return false;
        }
        streams_.push_back(stream);
        names_.push_back(target.file.empty() ? "standard output" : target.file);
    }
    return true;
}

bool ReportFiles::Close(std::string& error) {
    bool written = true;
    for (size_t i = 0; i < streams_.size(); ++i) {
        bool failed = std::ferror(streams_[i]) != 0 || std::fflush(streams_[i]) != 0;
        if (streams_[i] != stdout) failed |= std::fclose(streams_[i]) != 0;
        if (failed && written) error = "writing the report to " + names_[i] + " failed";
        written &= !failed;
    }
    streams_.clear();
    names_.clear();
    return written;
}

std::vector<OutputTarget> TargetsOf(const Options& options) {
    if (options.outputs.empty()) return {{"text", ""}};
    return options.outputs;
}

}  // namespace plugincheck
