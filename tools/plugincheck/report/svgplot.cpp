#include "svgplot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "htmlpage.h"

namespace plugincheck {

namespace {

constexpr double kWidth = 540, kHeight = 210, kLeft = 78, kRight = 12, kTop = 26, kBottom = 30;

std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// An axis label: whole numbers grouped, others with one decimal.
std::string Label(double value) {
    if (std::fabs(value - std::round(value)) < 1e-9) return Grouped(static_cast<long long>(std::llround(value)));
    return Fixed(value);
}

}  // namespace

std::string SvgPlot(const Plot& p) {
    std::string svg = "<svg class=\"plot\" id=\"" + HtmlText(p.id) + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      Fixed(kWidth) + "\" height=\"" + Fixed(kHeight) + "\" viewBox=\"0 0 " + Fixed(kWidth) + " " +
                      Fixed(kHeight) + "\" role=\"img\" aria-label=\"" + HtmlText(p.title) + "\">\n";
    svg += "<text x=\"8\" y=\"17\" font-size=\"14\" font-weight=\"600\" fill=\"#1f2328\">" + HtmlText(p.title) + "</text>\n";
    const size_t n = std::min(p.x.size(), p.y.size());
    if (n == 0) return svg + "<text x=\"" + Fixed(kLeft) + "\" y=\"100\" font-size=\"13\" fill=\"#59636e\">no points</text></svg>\n";
    double x0 = *std::min_element(p.x.begin(), p.x.begin() + n), x1 = *std::max_element(p.x.begin(), p.x.begin() + n);
    double y0 = *std::min_element(p.y.begin(), p.y.begin() + n), y1 = *std::max_element(p.y.begin(), p.y.begin() + n);
    if (x1 <= x0) x1 = x0 + 1;
    const bool constant = y1 <= y0;
    if (constant) {
        y0 -= 1;
        y1 += 1;
    }
    auto sx = [&](double x) { return kLeft + (kWidth - kLeft - kRight) * (x - x0) / (x1 - x0); };
    auto sy = [&](double y) { return kHeight - kBottom - (kHeight - kTop - kBottom) * (y - y0) / (y1 - y0); };
    const std::string axis = "stroke=\"#8c959f\" stroke-width=\"1\"";
    svg += "<line x1=\"" + Fixed(kLeft) + "\" y1=\"" + Fixed(kTop) + "\" x2=\"" + Fixed(kLeft) + "\" y2=\"" +
           Fixed(kHeight - kBottom) + "\" " + axis + "/>\n";
    svg += "<line x1=\"" + Fixed(kLeft) + "\" y1=\"" + Fixed(kHeight - kBottom) + "\" x2=\"" + Fixed(kWidth - kRight) +
           "\" y2=\"" + Fixed(kHeight - kBottom) + "\" " + axis + "/>\n";
    const std::string small = "font-size=\"11\" fill=\"#59636e\"";
    svg += "<text x=\"" + Fixed(kLeft - 4) + "\" y=\"" + Fixed(kTop + 4) + "\" text-anchor=\"end\" " + small + ">" + Label(y1) + "</text>\n";
    svg += "<text x=\"" + Fixed(kLeft - 4) + "\" y=\"" + Fixed(kHeight - kBottom) + "\" text-anchor=\"end\" " + small + ">" +
           Label(y0) + "</text>\n";
    svg += "<text x=\"" + Fixed(kLeft) + "\" y=\"" + Fixed(kHeight - 12) + "\" " + small + ">step " + Label(x0) + "</text>\n";
    svg += "<text x=\"" + Fixed(kWidth - kRight) + "\" y=\"" + Fixed(kHeight - 12) + "\" text-anchor=\"end\" " + small +
           ">step " + Label(x1) + "</text>\n";
    for (const PlotMark& mark : p.marks) {
        if (mark.x < x0 || mark.x > x1) continue;
        const std::string x = Fixed(sx(mark.x));
        svg += "<line x1=\"" + x + "\" y1=\"" + Fixed(kTop) + "\" x2=\"" + x + "\" y2=\"" + Fixed(kHeight - kBottom) +
               "\" stroke=\"" + mark.colour + "\" stroke-dasharray=\"4 3\"/>\n";
        svg += "<text x=\"" + Fixed(sx(mark.x) + 3) + "\" y=\"" + Fixed(kTop + 10) + "\" font-size=\"11\" fill=\"" + mark.colour +
               "\">" + HtmlText(mark.label) + "</text>\n";
    }
    svg += "<polyline fill=\"none\" stroke=\"#0969da\" stroke-width=\"1.6\" points=\"";
    for (size_t i = 0; i < n; ++i) svg += Fixed(sx(p.x[i])) + "," + Fixed(sy(p.y[i])) + " ";
    svg += "\"/>\n";
    if (constant)
        svg += "<text x=\"" + Fixed(kWidth - kRight) + "\" y=\"" + Fixed(sy(y0 + 1) - 6) + "\" text-anchor=\"end\" font-size=\"12\" "
               "fill=\"#0969da\">" + Label(y0 + 1) + " throughout</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace plugincheck
