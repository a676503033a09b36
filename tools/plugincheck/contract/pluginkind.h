// The plugin kind that DLLIdentify names, and the export set each kind
// implies.
#pragma once

#include <string>

#include "plugincheck/catalogue/checkresult.h"
#include "plugincheck/harness/pluginlibrary.h"
#include "plugincheck/harness/plugintexts.h"

namespace plugincheck {

enum class PluginKind { Program, Output, None };

PluginKind KindOf(const std::string& identifyText);
// For a text that names no kind: why, in one sentence, with the fix.
std::string WhyNoKind(const std::string& identifyText);
// DLLIdentify's answer judged: not exported, not answered, or naming no kind
// fails (with the reason and the fix); a kind passes with `passReason`.
Verdict JudgeKindAnswer(const TextAnswer& answer, const std::string& passReason);
// kind-export-set: what the exports of `library` lack or hold in vain for `kind`.
Verdict JudgeExportSet(const PluginLibrary& library, PluginKind kind);

}  // namespace plugincheck
