// The text report: one line per check, the boxes the plugin opened under it,
// and the summary.
#include "report.h"

namespace plugincheck {

void PrintText(std::FILE* out, const RunReport& report) {
    std::fprintf(out, "plugincheck %s\n", report.paths.plugin.c_str());
    if (!report.environment.empty()) std::fprintf(out, "note: %s\n", report.environment.c_str());
    for (const CheckResult& r : report.results) {
        std::fprintf(out, "%-8s %-32s %s", StatusName(r.status()), r.name.c_str(), ReasonWithFigure(r).c_str());
        if (!r.neededBy.empty()) std::fprintf(out, " (run because %s needs it)", r.neededBy.c_str());
        std::fprintf(out, "\n");
        if (!r.reproduce.empty()) std::fprintf(out, "%-8s %-32s reproduce: %s\n", "", "", r.reproduce.c_str());
        for (const std::string& call : r.callbacks) std::fprintf(out, "%-8s %-32s %s\n", "", "", call.c_str());
        for (const ClosedBox& box : r.boxes)
            std::fprintf(out, "%-8s %-32s box \"%s\": \"%s\"\n", "", "", box.caption.c_str(), box.text.c_str());
    }
    std::fprintf(out, "summary: %s in %ld ms\n", SummaryLine(Summarise(report.results)).c_str(), report.durationMs);
}

}  // namespace plugincheck
