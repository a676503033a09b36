// GitHub workflow annotations: one "::error" line for each check that failed,
// crashed or hung, one "::warning" line for each warning, then a notice with
// the summary.
#include "report.h"

namespace plugincheck {

namespace {

// The escapes of the workflow command syntax; properties escape ':' and ',' too.
std::string Escaped(const std::string& text, bool property) {
    std::string out;
    for (char c : Utf8(text)) {
        if (c == '%') out += "%25";
        else if (c == '\r') out += "%0D";
        else if (c == '\n') out += "%0A";
        else if (property && c == ':') out += "%3A";
        else if (property && c == ',') out += "%2C";
        else out += c;
    }
    return out;
}

}  // namespace

void PrintGithub(std::FILE* out, const RunReport& report) {
    for (const CheckResult& r : report.results) {
        const char* command = SeverityOf(r.status());
        if (command == nullptr) continue;
        std::fprintf(out, "::%s file=%s,title=%s::%s\n", command, Escaped(report.paths.relative.empty() ? report.paths.plugin : report.paths.relative, true).c_str(),
                     Escaped("plugincheck " + r.name + " " + StatusName(r.status()), true).c_str(),
                     Escaped(FullAccount(r), false).c_str());
    }
    std::fprintf(out, "::notice title=plugincheck::%s\n", SummaryLine(Summarise(report.results)).c_str());
}

}  // namespace plugincheck
