// The HTML report: one page with every row (status, reason, figure, the
// command that reproduces a failure, the boxes the plugin opened, the
// callbacks it made), the failures listed first; a replay's page adds the
// session's timeline.
#include "htmlpage.h"
#include "report.h"
#include "sessiontimeline.h"

namespace plugincheck {

namespace {

std::string RowId(const CheckResult& r) { return "check-" + HtmlText(r.name); }

void PrintCounts(std::FILE* out, const Summary& s, long durationMs) {
    std::fprintf(out, "<p class=\"counts\">");
    for (int i = 0; i < kStatusCount; ++i)
        std::fprintf(out, "<span class=\"count\" data-status=\"%s\">%s %d</span>", StatusName(StatusAt(i)),
                     StatusBadge(StatusAt(i)).c_str(), s.of(StatusAt(i)));
    std::fprintf(out, "in %s ms</p>\n", Grouped(durationMs).c_str());
}

void PrintProblemList(std::FILE* out, const std::vector<CheckResult>& results) {
    std::string items;
    for (const CheckResult& r : results)
        if (FailsRun(r.status()))
            items += "<li>" + StatusBadge(r.status()) + " <a href=\"#" + RowId(r) + "\">" + HtmlText(r.name) + "</a>: " +
                     HtmlText(r.verdict.reason) + "</li>\n";
    if (!items.empty()) std::fprintf(out, "<h2>What failed</h2>\n<ul class=\"items\" id=\"failures\">\n%s</ul>\n", items.c_str());
}

void PrintRow(std::FILE* out, const CheckResult& r) {
    bool problem = FailsRun(r.status());
    std::fprintf(out, "<tr class=\"row st-%s%s\" id=\"%s\" data-check=\"%s\" data-status=\"%s\">\n", StatusName(r.status()),
                 problem ? " problem" : "", RowId(r).c_str(), HtmlText(r.name).c_str(), StatusName(r.status()));
    std::fprintf(out, "<td>%s</td>\n<td class=\"name\"><span class=\"mono\">%s</span><div class=\"desc\">%s</div></td>\n",
                 StatusBadge(r.status()).c_str(), HtmlText(r.name).c_str(), HtmlText(DescriptionOf(r.name)).c_str());
    std::fprintf(out, "<td><span class=\"reason\">%s</span>", HtmlText(r.verdict.reason).c_str());
    if (!r.verdict.figure.empty()) std::fprintf(out, " <span class=\"figure\">[%s]</span>", HtmlText(r.verdict.figure).c_str());
    if (!r.neededBy.empty()) std::fprintf(out, "<div class=\"needed\">run because %s needs it</div>", HtmlText(r.neededBy).c_str());
    if (!r.reproduce.empty()) std::fprintf(out, "<code class=\"reproduce\">%s</code>", HtmlText(r.reproduce).c_str());
    if (!r.callbacks.empty()) {
        std::fprintf(out, "<div>Callbacks the plugin made:</div><ul class=\"items callbacks\">");
        for (const std::string& call : r.callbacks) std::fprintf(out, "<li class=\"mono\">%s</li>", HtmlText(call).c_str());
        std::fprintf(out, "</ul>");
    }
    if (!r.boxes.empty()) {
        std::fprintf(out, "<div>Boxes the plugin opened (recorded and closed):</div><ul class=\"items boxes\">");
        for (const ClosedBox& box : r.boxes)
            std::fprintf(out, "<li class=\"box\"><b>%s</b>: %s</li>", HtmlText(box.caption).c_str(), HtmlText(box.text).c_str());
        std::fprintf(out, "</ul>");
    }
    std::fprintf(out, "</td>\n</tr>\n");
}

}  // namespace

void PrintHtml(std::FILE* out, const RunReport& report) {
    Summary s = Summarise(report.results);
    PageStart(out, "plugincheck: " + report.paths.plugin);
    std::fprintf(out, "<h1>plugincheck %s <span class=\"status st-%s\" id=\"verdict\">%s</span></h1>\n",
                 report.timeline ? "replay" : "report", s.failed() ? "fail" : "pass", s.failed() ? "failed" : "passed");
    std::fprintf(out, "<p class=\"sub mono\" id=\"plugin\">%s</p>\n", HtmlText(report.paths.plugin).c_str());
    PrintCounts(out, s, report.durationMs);
    PrintProblemList(out, report.results);
    std::fprintf(out, "<h2>Every check</h2>\n<input type=\"checkbox\" id=\"only-problems\"> "
                      "<label for=\"only-problems\" class=\"filter\">only what did not pass</label>\n"
                      "<table id=\"checks\">\n<tr><th>Status</th><th>Check</th><th>Reason [figure]</th></tr>\n");
    for (const CheckResult& r : report.results) PrintRow(out, r);
    std::fprintf(out, "</table>\n");
    if (report.timeline) PrintTimelineSection(out, *report.timeline);
    PageEnd(out);
}

}  // namespace plugincheck
