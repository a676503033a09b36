// The time a host can give DLLSendData: it sends every channel each frame,
// 512 calls at 44 frames a second, so all 512 must fit into 22.7 ms together
// with the host's own work of the frame.
#pragma once

#include <string>

#include "plugincheck/catalogue/checkresult.h"
#include "plugincheck/harness/pluginlibrary.h"

namespace plugincheck {

inline constexpr int kFramesPerSecond = 44;
inline constexpr double kFrameMicroseconds = 1e6 / kFramesPerSecond;
// Beyond this share of the frame the host's own work has little room left: a warning.
inline constexpr double kWarnShareOfFrame = 0.1;

// Calls DLLSendData for every channel once, as one frame of a host does,
// each call timed, the best of a few such frames announced and guarded like
// one call, and judges the sum against the frame: a failure when the calls
// do not fit (a frame stops once its time is spent), a warning beyond a
// tenth of it.
Verdict JudgeSendDataTime(const PluginLibrary& library);

}  // namespace plugincheck
