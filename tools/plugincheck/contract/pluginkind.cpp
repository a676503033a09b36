#include "pluginkind.h"

#include <algorithm>
#include <vector>

#include "hosttext/lettercase.h"

#include <zephyra/plugininterface.h>

namespace plugincheck {

namespace {

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) AppendItem(text, name, ", ");
    return text;
}

}  // namespace

PluginKind KindOf(const std::string& text) {
    if (text == KIT_KIND_PROGRAM_PLUGIN) return PluginKind::Program;
    if (text == KIT_KIND_OUTPUT_PLUGIN) return PluginKind::Output;
    return PluginKind::None;
}

std::string WhyNoKind(const std::string& text) {
    for (const char* kind : {KIT_KIND_PROGRAM_PLUGIN, KIT_KIND_OUTPUT_PLUGIN}) {
        if (Trimmed(text) == kind) return "\"" + text + "\" has blanks around \"" + kind + "\": return exactly \"" + kind + "\"";
        if (hosttext::Lowered(Trimmed(text)) == hosttext::Lowered(kind))
            return "\"" + text + "\" differs from \"" + kind + "\" in letter case: hosts compare case-sensitively";
    }
    return "\"" + text + "\" names no plugin kind: return \"Input\" for a program plugin or \"Output\" for an output plugin";
}

Verdict JudgeKindAnswer(const TextAnswer& answer, const std::string& passReason) {
    if (!answer.exported) return MakeVerdict(CheckStatus::Fail, "DLLIdentify is not exported");
    if (!answer.answered) return MakeVerdict(CheckStatus::Fail, "DLLIdentify " + answer.problem);
    std::string figure = "\"" + answer.text + "\"";
    if (KindOf(answer.text) == PluginKind::None) return MakeVerdict(CheckStatus::Fail, WhyNoKind(answer.text), figure);
    return MakeVerdict(CheckStatus::Pass, passReason, figure);
}

Verdict JudgeExportSet(const PluginLibrary& library, PluginKind kind) {
    if (kind == PluginKind::None)
        return MakeVerdict(CheckStatus::Skipped, "DLLIdentify names no plugin kind");
    const bool program = kind == PluginKind::Program;
    std::vector<std::string> missing, unused;
    const std::vector<EntryInfo>& entries = ContractEntries();
    const auto rows = entries.begin() + ZEPHYRA_ENTRY_POINT_ROWS;  // the alternatives follow the rows
    auto exported = [&library](const EntryInfo& e) { return library.Has(e.entry); };
    for (auto row = entries.begin(); row != rows; ++row) {
        bool either = exported(*row) || (row->alternative && exported(*row->alternative));
        if (RuleFor(*row, program) == KIT_EXPORT_REQUIRED && !either) missing.push_back(row->name);
    }
    for (auto row = entries.begin(); row != rows; ++row)
        if (RuleFor(*row, program) == KIT_EXPORT_UNUSED && exported(*row)) unused.push_back(row->name);
    // Where both names are exported a host calls the main one only.
    for (auto row = entries.begin(); row != rows; ++row)
        if (row->alternative && exported(*row) && exported(*row->alternative)) unused.push_back(row->alternative->name);
    const char* kindName = program ? "a program plugin (\"Input\")" : "an output plugin (\"Output\")";
    if (!missing.empty())
        return MakeVerdict(CheckStatus::Fail,
                          std::string(kindName) + " must also export " + Joined(missing), "missing " + Joined(missing));
    if (!unused.empty())
        return MakeVerdict(CheckStatus::Warning,
                          "a host never calls " + Joined(unused) + " for " + kindName, "unused " + Joined(unused));
    return MakeVerdict(CheckStatus::Pass, std::string("the exports of ") + kindName);
}

}  // namespace plugincheck
