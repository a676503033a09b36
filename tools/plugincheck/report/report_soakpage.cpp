#include "soakpage.h"

#include "htmlpage.h"
#include "svgplot.h"

namespace plugincheck {

namespace {

struct Series {
    const char* title;
    const char* id;
    long long SoakPoint::*member;
};

constexpr Series kSeries[] = {
    {"Heap in use (bytes)", "plot-heap", &SoakPoint::heap},
    {"Windows of the process", "plot-windows", &SoakPoint::windows},
    {"Threads of the process", "plot-threads", &SoakPoint::threads},
    {"Next handle (in handles)", "plot-handles", &SoakPoint::handles},
    {"GDI and USER objects made by the plugin", "plot-gui", &SoakPoint::guiObjects},
};

std::vector<PlotMark> MarksOf(const SoakFigures& f) {
    std::vector<PlotMark> marks = {{static_cast<double>(kSoakWarmUpSteps), "warm-up ends", "#6e7781"}};
    if (f.firstFailureStep >= 0) marks.push_back({static_cast<double>(f.firstFailureStep + 1), "first breach", "#cf222e"});
    return marks;
}

// Calls a second between two points, drawn at the later one.
Plot CallRate(const std::vector<SoakPoint>& points, const std::vector<PlotMark>& marks) {
    Plot plot{"Calls a second", "plot-calls", {}, {}, marks};
    for (size_t i = 1; i < points.size(); ++i) {
        long long ms = points[i].ms - points[i - 1].ms;
        if (ms <= 0) continue;
        plot.x.push_back(static_cast<double>(points[i].step));
        plot.y.push_back(static_cast<double>(points[i].calls - points[i - 1].calls) * 1000.0 / static_cast<double>(ms));
    }
    return plot;
}

}  // namespace

void PrintSoakHtml(std::FILE* out, const SoakPage& page) {
    const SoakFigures& f = page.figures;
    bool passed = f.passed() && page.crash.empty();
    std::string command = SoakCommand(page.plugin, f, page.requestedSteps);
    PageStart(out, "plugincheck soak: " + page.plugin);
    std::fprintf(out, "<h1>plugincheck soak <span class=\"status st-%s\" id=\"verdict\">%s</span></h1>\n",
                 passed ? "pass" : "fail", passed ? "passed" : "failed");
    std::fprintf(out, "<p class=\"sub mono\" id=\"plugin\">%s</p>\n", HtmlText(page.plugin).c_str());
    std::string firstBreach = SoakFirstBreach(f);
    if (!firstBreach.empty()) std::fprintf(out, "<p class=\"verdict\" id=\"first-breach\">%s</p>\n", HtmlText(firstBreach).c_str());
    if (!passed) std::fprintf(out, "<div>Reproduce:</div><code class=\"reproduce\">%s</code>\n", HtmlText(command).c_str());

    std::fprintf(out, "<h2>Over the steps</h2>\n<p class=\"sub\">%zu readings as the process stood (the heap not settled); "
                      "the verdict compares the settled readings at the end of the warm-up and at the end.</p>\n<div class=\"plots\">\n",
                 page.points.size());
    std::vector<PlotMark> marks = MarksOf(f);
    for (const Series& series : kSeries) {
        Plot plot{series.title, series.id, {}, {}, marks};
        for (const SoakPoint& point : page.points) {
            plot.x.push_back(static_cast<double>(point.step));
            plot.y.push_back(static_cast<double>(point.*series.member));
        }
        std::fprintf(out, "%s", SvgPlot(plot).c_str());
    }
    std::fprintf(out, "%s</div>\n", SvgPlot(CallRate(page.points, marks)).c_str());

    std::fprintf(out, "<h2>Figures</h2>\n<dl class=\"figures\" id=\"figures\">\n");
    for (const SoakFigureLine& line : SoakFigureLines(f, page.crash))
        std::fprintf(out, "<dt>%s</dt><dd>%s</dd>\n", HtmlText(line.label).c_str(), HtmlText(line.value).c_str());
    std::fprintf(out, "</dl>\n");

    if (!page.shrinking.empty()) {
        std::fprintf(out, "<h2>Shrunk</h2>\n<p>%s</p>\n", HtmlText(page.shrinking).c_str());
        if (!page.shrunkCalls.empty()) {
            std::fprintf(out, "<ul class=\"items\" id=\"shrunk-calls\">\n");
            for (const std::string& call : page.shrunkCalls) std::fprintf(out, "<li class=\"mono\">%s</li>\n", HtmlText(call).c_str());
            std::fprintf(out, "</ul>\n");
        }
        if (!page.replayCommand.empty())
            std::fprintf(out, "<code class=\"reproduce\">%s</code>\n", HtmlText(page.replayCommand).c_str());
    }
    PageEnd(out);
}

}  // namespace plugincheck
