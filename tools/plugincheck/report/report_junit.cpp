// The JUnit XML report: one test suite for the plugin, one test case per
// check (class name plugincheck.GROUP). A failed check is a <failure>, a
// crashed or hung one an <error>, a skipped one <skipped>; the figure and the
// boxes go to <system-out>.
#include "report.h"

namespace plugincheck {

namespace {

std::string Seconds(long ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms / 1000.0);
    return text;
}

std::string FileName(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void PrintJunit(std::FILE* out, const RunReport& report) {
    Summary s = Summarise(report.results);
    int failures = s.of(CheckStatus::Fail), errors = s.of(CheckStatus::Crashed) + s.of(CheckStatus::Hung);
    int tests = static_cast<int>(report.results.size()), skipped = s.of(CheckStatus::Skipped);
    std::string suite = XmlText("plugincheck " + FileName(report.plugin));
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::fprintf(out, "<testsuites name=\"plugincheck\" tests=\"%d\" failures=\"%d\" errors=\"%d\" skipped=\"%d\" time=\"%s\">\n",
                 tests, failures, errors, skipped, Seconds(report.durationMs).c_str());
    std::fprintf(out, "  <testsuite name=\"%s\" tests=\"%d\" failures=\"%d\" errors=\"%d\" skipped=\"%d\" time=\"%s\">\n",
                 suite.c_str(), tests, failures, errors, skipped, Seconds(report.durationMs).c_str());
    for (const CheckResult& r : report.results) {
        std::fprintf(out, "    <testcase classname=\"plugincheck.%s\" name=\"%s\" time=\"%s\">\n",
                     XmlText(GroupOf(r.name)).c_str(), XmlText(r.name).c_str(), Seconds(r.durationMs).c_str());
        std::string reason = XmlText(r.verdict.reason);
        switch (r.status()) {
        case CheckStatus::Fail:
            std::fprintf(out, "      <failure message=\"%s\" type=\"fail\">%s</failure>\n", reason.c_str(),
                         XmlText(FullAccount(r)).c_str());
            break;
        case CheckStatus::Crashed:
        case CheckStatus::Hung:
            std::fprintf(out, "      <error message=\"%s\" type=\"%s\">%s</error>\n", reason.c_str(),
                         StatusName(r.status()), XmlText(FullAccount(r)).c_str());
            break;
        case CheckStatus::Skipped:
            std::fprintf(out, "      <skipped message=\"%s\"/>\n", reason.c_str());
            break;
        default: break;
        }
        std::string output = r.status() == CheckStatus::Warning ? "warning: " + ReasonWithFigure(r) : r.verdict.figure;
        for (const ClosedBox& box : r.boxes) AppendItem(output, "box \"" + box.caption + "\": \"" + box.text + "\"", "\n");
        if (!output.empty()) std::fprintf(out, "      <system-out>%s</system-out>\n", XmlText(output).c_str());
        std::fprintf(out, "    </testcase>\n");
    }
    std::fprintf(out, "  </testsuite>\n</testsuites>\n");
}

}  // namespace plugincheck
