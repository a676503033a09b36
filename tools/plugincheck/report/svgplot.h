// A line plot as inline SVG, for the pages: one series over the steps, its
// lowest and highest value on the axis, and vertical marks (the end of a
// warm-up, the first breach) labelled where they fall.
#pragma once

#include <string>
#include <vector>

namespace plugincheck {

struct PlotMark {
    double x;
    std::string label;  // plain text
    const char* colour;
};

struct Plot {
    std::string title;  // plain text
    std::string id;     // the element's id
    std::vector<double> x, y;
    std::vector<PlotMark> marks;
};

std::string SvgPlot(const Plot& plot);

}  // namespace plugincheck
