// The SARIF 2.1.0 report for code-scanning upload: every check is a rule of
// the tool, every check that did not pass is a result on the DLL (error for
// fail, crashed and hung; warning for a warning), its path relative to the
// source root (SRCROOT) as the build machine writes it.
#include "report.h"

#include <algorithm>

#include <windows.h>

#include "plugincheck/catalogue/checkcatalogue.h"
#include "hosttext/programpath.h"

namespace plugincheck {

namespace {

constexpr const char* kRootId = "SRCROOT";

// The author's guide, which tells what each check means and how to mend it:
// where the kit installs it beside the checker (bin/../share/doc/zephyra), or
// in the source tree a build folder lies in.
std::string GuideUri() {
    const std::string folder = hosttext::ProgramFolder();
    const char* candidates[] = {"..\\share\\doc\\zephyra\\guide.md", "..\\..\\doc\\guide.md"};
    std::string chosen = folder + candidates[0];
    for (const char* candidate : candidates)
        if (GetFileAttributesA((folder + candidate).c_str()) != INVALID_FILE_ATTRIBUTES) {
            chosen = folder + candidate;
            break;
        }
    return PathsOf(hosttext::FullPath(chosen), folder).pluginUri;
}

// The DLL's location: relative to the source root when it lies under it.
std::string ArtifactLocation(const ReportPaths& paths, const std::string& more) {
    if (paths.relative.empty()) return "{\"uri\": " + JsonString(paths.pluginUri) + more + "}";
    return "{\"uri\": " + JsonString(UriPath(paths.relative)) + ", \"uriBaseId\": \"" + kRootId + "\"" + more + "}";
}

// A finding on the DLL as a whole: its every byte (SARIF's whole-artifact region).
std::string WholeFile(const ReportPaths& paths) {
    if (paths.pluginBytes < 0) return {};
    return ", \"region\": {\"byteOffset\": 0, \"byteLength\": " + std::to_string(paths.pluginBytes) + "}";
}

}  // namespace

void PrintSarif(std::FILE* out, const RunReport& report) {
    // The catalogue's rows, then a rule for each result of no row (a
    // replay's), so that every result's ruleIndex names its rule.
    struct Rule {
        std::string name, description;
    };
    std::vector<Rule> rows;
    for (const CheckInfo& info : CheckCatalogue()) rows.push_back({info.name, info.description});
    for (const CheckResult& r : report.results)
        if (std::none_of(rows.begin(), rows.end(), [&](const Rule& rule) { return rule.name == r.name; }))
            rows.push_back({r.name, DescriptionOf(r.name)});
    std::fprintf(out, "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n");
    std::fprintf(out,
                 "  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"plugincheck\", \"version\": \"%s\", "
                 "\"informationUri\": %s, \"rules\": [\n",
                 kToolVersion, JsonString(GuideUri()).c_str());
    for (size_t i = 0; i < rows.size(); ++i)
        std::fprintf(out, "      {\"id\": %s, \"shortDescription\": {\"text\": %s}}%s\n", JsonString(rows[i].name).c_str(),
                     JsonString(rows[i].description).c_str(), i + 1 < rows.size() ? "," : "");
    std::fprintf(out, "    ]}},\n    \"originalUriBaseIds\": {\"%s\": {\"uri\": %s}},\n", kRootId,
                 JsonString(report.paths.rootUri).c_str());
    std::string length = report.paths.pluginBytes < 0 ? "" : ", \"length\": " + std::to_string(report.paths.pluginBytes);
    std::fprintf(out, "    \"artifacts\": [{\"location\": %s, \"roles\": [\"analysisTarget\"]%s}],\n    \"results\": [",
                 ArtifactLocation(report.paths, "").c_str(), length.c_str());
    bool first = true;
    for (const CheckResult& r : report.results) {
        const char* level = SeverityOf(r.status());
        if (level == nullptr) continue;
        size_t index = 0;
        while (index < rows.size() && r.name != rows[index].name) ++index;
        std::fprintf(out,
                     "%s\n      {\"ruleId\": %s, \"ruleIndex\": %u, \"level\": \"%s\", \"message\": {\"text\": %s}, "
                     "\"locations\": [{\"physicalLocation\": {\"artifactLocation\": %s%s}}], "
                     "\"properties\": {\"status\": \"%s\"}}",
                     first ? "" : ",", JsonString(r.name).c_str(), static_cast<unsigned>(index), level,
                     JsonString(FullAccount(r)).c_str(), ArtifactLocation(report.paths, ", \"index\": 0").c_str(), WholeFile(report.paths).c_str(),
                     StatusName(r.status()));
        first = false;
    }
    std::fprintf(out, "%s]\n  }]\n}\n", first ? "" : "\n    ");
}

}  // namespace plugincheck
