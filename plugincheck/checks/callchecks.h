// The checks that judge every call a group made: the argument bytes each
// entry point removed, and the booleans it left in AL.
#pragma once

#include <vector>

#include "checkresult.h"
#include "plugincall.h"

namespace plugincheck {

Verdict JudgeStackBytes(const std::vector<LoggedCall>& calls);
Verdict JudgeBooleans(const std::vector<LoggedCall>& calls);

}  // namespace plugincheck
