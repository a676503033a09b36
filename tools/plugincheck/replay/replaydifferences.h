// A replay's differences cross from the child that played the session to
// the checker as lines of their own ("@difference LINE<tab>host event<tab>
// recorded<tab>replayed"), so the page's timeline can mark each one where
// the session has it. The rows judge them in the child already.
#pragma once

#include <string>
#include <vector>

#include "sessionreplay.h"

namespace plugincheck {

std::string FormatDifference(const ReplayDifference& difference);
// Moves every difference line out of `lines` into `differences`, in order.
void TakeDifferences(std::vector<std::string>& lines, std::vector<ReplayDifference>& differences);

}  // namespace plugincheck
