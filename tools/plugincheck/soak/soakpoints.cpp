#include "soakpoints.h"

#include <algorithm>

#include "numberfields.h"
#include "soakfigures.h"

namespace plugincheck {

namespace {

constexpr NumberField<SoakPoint> kPointFields[] = {
    {"step", &SoakPoint::step},       {"ms", &SoakPoint::ms},         {"calls", &SoakPoint::calls},
    {"heap", &SoakPoint::heap},       {"windows", &SoakPoint::windows}, {"threads", &SoakPoint::threads},
    {"handles", &SoakPoint::handles}, {"guiObjects", &SoakPoint::guiObjects},
};

constexpr const char* kPointPrefix = "@soakpoint ";

}  // namespace

long long SoakPointInterval(long long steps) {
    return std::max(1LL, (kSoakWarmUpSteps + steps) / kSoakPointsPerRun);
}

std::string FormatSoakPoint(const SoakPoint& point) {
    // The prefix ends in its space: the fields' own first one is left out.
    return kPointPrefix + FormatNumberFields(point, kPointFields).substr(1);
}

bool ParseSoakPoint(const std::string& line, SoakPoint& point) {
    const std::string prefix = kPointPrefix;
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    ParseNumberFields(line.substr(prefix.size()), point, kPointFields, [](const std::string&, long long) {});
    return true;
}

void TakeSoakPoints(std::vector<std::string>& lines, std::vector<SoakPoint>& points) {
    std::vector<std::string> rest;
    for (std::string& line : lines) {
        SoakPoint point;
        if (ParseSoakPoint(line, point)) points.push_back(point);
        else rest.push_back(std::move(line));
    }
    lines = std::move(rest);
}

}  // namespace plugincheck
