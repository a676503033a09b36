// The text report: one line per check, the boxes the plugin opened under it,
// and the summary, written for its reader (textencoding.h).
#include <algorithm>
#include <cstdarg>

#include "report.h"
#include "textencoding.h"

namespace plugincheck {

namespace {

void Append(std::string& text, const char* format, ...) {
    char line[4096];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (length > 0) text.append(line, std::min<size_t>(static_cast<size_t>(length), sizeof line - 1));
}

}  // namespace

void PrintText(std::FILE* out, const RunReport& report) {
    std::string text;
    Append(text, "plugincheck %s\n", report.paths.plugin.c_str());
    if (!report.environment.empty()) Append(text, "note: %s\n", report.environment.c_str());
    for (const CheckResult& r : report.results) {
        Append(text, "%-8s %-32s %s", StatusName(r.status()), r.name.c_str(), ReasonWithFigure(r).c_str());
        if (!r.neededBy.empty()) Append(text, " (run because %s needs it)", r.neededBy.c_str());
        Append(text, "\n");
        if (!r.reproduce.empty()) Append(text, "%-8s %-32s reproduce: %s\n", "", "", r.reproduce.c_str());
        for (const std::string& call : r.callbacks) Append(text, "%-8s %-32s %s\n", "", "", call.c_str());
        for (const ClosedBox& box : r.boxes)
            Append(text, "%-8s %-32s box \"%s\": \"%s\"\n", "", "", box.caption.c_str(), box.text.c_str());
    }
    Append(text, "summary: %s in %ld ms\n", SummaryLine(Summarise(report.results)).c_str(), report.durationMs);
    WriteText(out, text);
}

}  // namespace plugincheck
