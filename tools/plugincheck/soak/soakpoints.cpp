#include "soakpoints.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "soakfigures.h"

namespace plugincheck {

namespace {

struct PointField {
    const char* key;
    long long SoakPoint::*member;
};

constexpr PointField kPointFields[] = {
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
    std::string line = kPointPrefix;
    for (const PointField& field : kPointFields)
        line += std::string(field.key) + "=" + std::to_string(point.*field.member) + " ";
    line.pop_back();
    return line;
}

bool ParseSoakPoint(const std::string& line, SoakPoint& point) {
    const std::string prefix = kPointPrefix;
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    std::istringstream in(line.substr(prefix.size()));
    std::string pair;
    while (in >> pair) {
        size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        for (const PointField& field : kPointFields)
            if (pair.compare(0, eq, field.key) == 0 && std::char_traits<char>::length(field.key) == eq)
                point.*field.member = std::atoll(pair.c_str() + eq + 1);
    }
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
