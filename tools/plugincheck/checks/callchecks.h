// The checks that judge every call a group made: the argument bytes each
// entry point removed, the booleans it left in AL, the stack it needed and
// what it left in the thread's queue.
#pragma once

#include <vector>

#include "plugincheck/catalogue/checkresult.h"
#include "plugincheck/harness/plugincall.h"

namespace plugincheck {

Verdict JudgeStackBytes(const std::vector<LoggedCall>& calls);
Verdict JudgeBooleans(const std::vector<LoggedCall>& calls);
Verdict JudgeStackDepth(const std::vector<LoggedCall>& calls);
Verdict JudgeThreadQueue(const std::vector<LoggedCall>& calls);

}  // namespace plugincheck
