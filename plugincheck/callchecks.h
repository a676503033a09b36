// The checks that judge every call a group made: the argument bytes each
// entry point removed, and the booleans it left in AL.
#pragma once

#include <vector>

#include "checkresult.h"
#include "plugincall.h"

CheckResult JudgeStackBytes(const std::vector<LoggedCall>& calls);
CheckResult JudgeBooleans(const std::vector<LoggedCall>& calls);
