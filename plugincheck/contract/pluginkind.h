// The plugin kind that DLLIdentify names, and the export set each kind
// implies.
#pragma once

#include <string>

#include "checkresult.h"
#include "pluginlibrary.h"

namespace plugincheck {

enum class PluginKind { Program, Output, None };

PluginKind KindOf(const std::string& identifyText);
// For a text that names no kind: why, in one sentence, with the fix.
std::string WhyNoKind(const std::string& identifyText);
// kind-export-set: what the exports of `library` lack or hold in vain for `kind`.
Verdict JudgeExportSet(const PluginLibrary& library, PluginKind kind);

}  // namespace plugincheck
