// The SARIF 2.1.0 report for code-scanning upload: every check is a rule of
// the tool, every check that did not pass is a result on the DLL (error for
// fail, crashed and hung; warning for a warning).
#include "report.h"

#include "checkcatalogue.h"

namespace plugincheck {

namespace {

// The DLL as a URI reference: forward slashes, no drive form.
std::string ArtifactUri(const std::string& path) {
    std::string uri;
    for (char c : path) uri += c == '\\' ? '/' : c;
    if (uri.size() > 1 && uri[1] == ':') uri = "file:///" + uri;
    std::string escaped;
    for (char c : uri) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    return escaped;
}

}  // namespace

void PrintSarif(std::FILE* out, const RunReport& report) {
    const std::vector<CheckInfo>& rows = CheckCatalogue();
    std::fprintf(out, "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": \"2.1.0\",\n");
    std::fprintf(out, "  \"runs\": [{\n    \"tool\": {\"driver\": {\"name\": \"plugincheck\", \"version\": \"%s\", \"rules\": [\n",
                 kToolVersion);
    for (size_t i = 0; i < rows.size(); ++i)
        std::fprintf(out, "      {\"id\": %s, \"shortDescription\": {\"text\": %s}}%s\n", JsonString(rows[i].name).c_str(),
                     JsonString(rows[i].description).c_str(), i + 1 < rows.size() ? "," : "");
    std::fprintf(out, "    ]}},\n    \"artifacts\": [{\"location\": {\"uri\": %s}}],\n    \"results\": [",
                 JsonString(ArtifactUri(report.plugin)).c_str());
    bool first = true;
    for (const CheckResult& r : report.results) {
        const char* level = SeverityOf(r.status());
        if (level == nullptr) continue;
        size_t index = 0;
        while (index < rows.size() && r.name != rows[index].name) ++index;
        std::fprintf(out,
                     "%s\n      {\"ruleId\": %s, \"ruleIndex\": %u, \"level\": \"%s\", \"message\": {\"text\": %s}, "
                     "\"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": %s, \"index\": 0}}}], "
                     "\"properties\": {\"status\": \"%s\"}}",
                     first ? "" : ",", JsonString(r.name).c_str(), static_cast<unsigned>(index), level,
                     JsonString(FullAccount(r)).c_str(), JsonString(ArtifactUri(report.plugin)).c_str(),
                     StatusName(r.status()));
        first = false;
    }
    std::fprintf(out, "%s]\n  }]\n}\n", first ? "" : "\n    ");
}

}  // namespace plugincheck
