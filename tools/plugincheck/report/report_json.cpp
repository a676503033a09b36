// The JSON report: one check per line, with the schema version and the
// tool's version at the top (tests/plugincheck/schemas/plugincheck-report.schema.json).
#include "report.h"

namespace plugincheck {

void PrintJson(std::FILE* out, const RunReport& report) {
    std::fprintf(out, "{\n  \"schema_version\": %d,\n  \"tool\": {\"name\": \"plugincheck\", \"version\": \"%s\"},\n",
                 kJsonSchemaVersion, kToolVersion);
    std::fprintf(out, "  \"plugin\": %s,\n  \"duration_ms\": %ld,\n  \"checks\": [\n", JsonString(report.paths.plugin).c_str(),
                 report.durationMs);
    for (size_t i = 0; i < report.results.size(); ++i) {
        const CheckResult& r = report.results[i];
        std::fprintf(out,
                     "    {\"name\": %s, \"group\": %s, \"description\": %s, \"status\": \"%s\", \"reason\": %s, "
                     "\"figure\": %s, \"duration_ms\": %ld, \"needed_by\": %s, \"reproduce\": %s, \"boxes\": [",
                     JsonString(r.name).c_str(), JsonString(GroupOf(r.name)).c_str(),
                     JsonString(DescriptionOf(r.name)).c_str(), StatusName(r.status()),
                     JsonString(r.verdict.reason).c_str(), JsonString(r.verdict.figure).c_str(), r.durationMs,
                     r.neededBy.empty() ? "null" : JsonString(r.neededBy).c_str(),
                     r.reproduce.empty() ? "null" : JsonString(r.reproduce).c_str());
        for (size_t b = 0; b < r.boxes.size(); ++b)
            std::fprintf(out, "%s{\"caption\": %s, \"text\": %s}", b ? ", " : "", JsonString(r.boxes[b].caption).c_str(),
                         JsonString(r.boxes[b].text).c_str());
        std::fprintf(out, "]}%s\n", i + 1 < report.results.size() ? "," : "");
    }
    Summary s = Summarise(report.results);
    std::fprintf(out, "  ],\n  \"summary\": {");
    for (int i = 0; i < kStatusCount; ++i)
        std::fprintf(out, "%s\"%s\": %d", i == 0 ? "" : ", ", StatusName(StatusAt(i)), s.of(StatusAt(i)));
    std::fprintf(out, "},\n  \"ok\": %s\n}\n", s.failed() ? "false" : "true");
}

}  // namespace plugincheck
