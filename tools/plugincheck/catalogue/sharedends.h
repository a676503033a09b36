// One cause, one row. A plugin that hangs or crashes in a call ends every
// child that makes that call: each group drives its own calls, and a group of
// one road ends all of its rows at once. Reported as they come, one hang in
// DLLSendData would fill a row of every check that sends data. The first row
// (in run order) that ended in a call carries the hang or crash; every later
// row that ended the same way in the same entry point is reported not run,
// naming that row, so the report shows the cause once and the run still fails.
#pragma once

#include <vector>

#include "checkresult.h"

namespace plugincheck {

// `results` in run order (catalogue order).
void FoldSharedEnds(std::vector<CheckResult>& results);

}  // namespace plugincheck
