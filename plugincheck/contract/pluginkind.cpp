#include "pluginkind.h"

#include <algorithm>
#include <vector>

#include "lettercase.h"

#include <zephyra/plugininterface.h>

namespace plugincheck {

namespace {

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    // A text of blanks alone has no first character to start from, and substr would throw on npos.
    if (first == std::string::npos) return {};
    // For " Input " the first letter is at 1 and the last at 5, so 5 - 1 + 1 keeps five
    // characters.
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
        // Blanks are tested before case, so this message appears only when trimming alone repairs
        // the text. " input " has both faults and gets the letter-case message below.
        if (Trimmed(text) == kind) return "\"" + text + "\" has blanks around \"" + kind + "\": return exactly \"" + kind + "\"";
        if (hostkit::Lowered(Trimmed(text)) == hostkit::Lowered(kind))
            return "\"" + text + "\" differs from \"" + kind + "\" in letter case: hosts compare case-sensitively";
    }
    return "\"" + text + "\" names no plugin kind: return \"Input\" for a program plugin or \"Output\" for an output plugin";
}

Verdict JudgeExportSet(const PluginLibrary& library, PluginKind kind) {
    if (kind == PluginKind::None)
        return MakeVerdict(CheckStatus::Skipped, "DLLIdentify names no plugin kind");
    const bool program = kind == PluginKind::Program;
    std::vector<std::string> missing, unused;
    if (!library.Has(Entry::DLLCreate) && !library.Has(Entry::DLLActivate)) missing.push_back("DLLCreate");
    if (!library.Has(Entry::DLLDestroy) && !library.Has(Entry::DLLDeactivate)) missing.push_back("DLLDestroy");
    std::vector<Entry> required = {Entry::DLLIdentify, Entry::DLLGetVersion, Entry::DLLGetName, Entry::DLLSendData,
                                   Entry::DLLSendMessage};
    std::vector<Entry> ofOtherKind;
    if (program) {
        required.push_back(Entry::DLLShow);
        ofOtherKind = {Entry::DLLConfigure, Entry::DLLAbout};
    } else {
        required.insert(required.end(), {Entry::DLLConfigure, Entry::DLLAbout});
        ofOtherKind = {Entry::DLLShow};
    }
    for (Entry e : required)
        if (!library.Has(e)) missing.push_back(InfoOf(e).name);
    for (Entry e : ofOtherKind)
        if (library.Has(e)) unused.push_back(InfoOf(e).name);
    if (library.Has(Entry::DLLCreate) && library.Has(Entry::DLLActivate)) unused.push_back("DLLActivate");
    if (library.Has(Entry::DLLDestroy) && library.Has(Entry::DLLDeactivate)) unused.push_back("DLLDeactivate");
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
