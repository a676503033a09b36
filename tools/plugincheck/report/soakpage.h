// The soak as a page: its verdict and figures as the text report has them,
// its figures over the steps as plots (heap, windows, threads, handles, GDI
// and USER objects, calls a second), and a failing soak's shrunk list of
// calls with the command that replays it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "plugincheck/soak/soakfigures.h"
#include "plugincheck/soak/soakpoints.h"

namespace plugincheck {

struct SoakPage {
    std::string plugin;
    SoakFigures figures;
    std::vector<SoakPoint> points;
    std::string crash;
    long long requestedSteps = 0;
    std::string shrinking;                 // what the shrinker found; empty when it did not run
    std::vector<std::string> shrunkCalls;  // every call of the shrunk replay
    std::string replayCommand;             // the command that plays its session
};

void PrintSoakHtml(std::FILE* out, const SoakPage& page);

}  // namespace plugincheck
