// The soak's figures over its steps: a reading every few steps (the heap as
// it stands, not settled; the windows, threads, handles and GDI and USER
// objects; the calls made and the time), each sent to the checker at once as
// a line of its own ("@soakpoint key=value ..."), so the points up to a crash
// arrive too. They draw the soak's page; the verdict comes from the two
// settled readings alone (soakfigures.h).
#pragma once

#include <string>
#include <vector>

namespace plugincheck {

struct SoakPoint {
    long long step = 0;  // steps done, warm-up included
    long long ms = 0;    // since the first step
    long long calls = 0;  // of the steps, the readings' settling calls left out
    long long heap = 0;  // bytes in use
    long long windows = 0;
    long long threads = 0;
    long long handles = 0;  // the value the next handle gets, in handles
    long long guiObjects = 0;
};

// About this many points over a whole soak, warm-up included.
constexpr long long kSoakPointsPerRun = 200;
// The steps between two points of a soak of `steps` measured steps.
long long SoakPointInterval(long long steps);

std::string FormatSoakPoint(const SoakPoint& point);
// False for a line that is no point.
bool ParseSoakPoint(const std::string& line, SoakPoint& point);
// Moves the point lines out of `lines` into `points`, in their order.
void TakeSoakPoints(std::vector<std::string>& lines, std::vector<SoakPoint>& points);

}  // namespace plugincheck
