// Group "texts": the library loaded, nothing created. The three texts must
// answer before DLLCreate; DLLIdentify must name a kind, and the exports
// must be the kind's.
#include "groupstate.h"
#include "plugincheck/contract/pluginkind.h"
#include "plugincheck/harness/plugintexts.h"

namespace plugincheck {

namespace {

struct TextsState : GroupState {
    explicit TextsState(const ChildOptions& o) : GroupState(o) {}
    TextAnswers answers;
    bool asked = false;
};

Verdict TextsBeforeCreate(TextsState& s) {
    s.answers = AskTexts(s.library, s.log);
    s.asked = true;
    std::string problems;
    int exported = 0;
    for (size_t i = 0; i < s.answers.size(); ++i) {
        const TextAnswer& a = s.answers[i];
        exported += a.exported;
        if (a.exported && !a.answered)
            AppendItem(problems, std::string(InfoOf(kTextEntries[i]).name) + " " + a.problem);
    }
    if (exported == 0) return MakeVerdict(CheckStatus::Skipped, "none of the three is exported");
    if (!problems.empty())
        return MakeVerdict(CheckStatus::Fail,
                          "before DLLCreate " + problems + ": a host may ask for the texts at any time",
                          DescribeTexts(s.answers));
    return MakeVerdict(CheckStatus::Pass, "every exported text answers before DLLCreate", DescribeTexts(s.answers));
}

const TextAnswer& Identify(TextsState& s) {
    if (!s.asked) s.answers[0] = AskText(s.library, s.log, Entry::DLLIdentify);
    s.asked = true;
    return s.answers[0];
}

Verdict Kind(TextsState& s) {
    const TextAnswer& a = Identify(s);
    return JudgeKindAnswer(a, KindOf(a.text) == PluginKind::Program ? "a program plugin" : "an output plugin");
}

Verdict ExportSet(TextsState& s) {
    const TextAnswer& a = Identify(s);
    return JudgeExportSet(s.library, a.answered ? KindOf(a.text) : PluginKind::None);
}

Verdict Loads(TextsState& s) {
    if (!Ready(s)) return MakeVerdict(CheckStatus::Fail, s.loadError);
    return MakeVerdict(CheckStatus::Pass, "LoadLibrary loaded it");
}

constexpr CheckRow<TextsState> kTextsRows[] = {
    {"library-loads", "the platform's loader loads the DLL (its imports found, its DllMain returns TRUE)", "", &Loads},
    {"texts-before-create", "DLLIdentify, DLLGetName, DLLGetVersion answer non-null texts before DLLCreate", "library-loads", &TextsBeforeCreate},
    {"plugin-kind", "DLLIdentify names a plugin kind: \"Input\" or \"Output\", exactly", "library-loads", &Kind},
    {"kind-export-set", "the exports are those the plugin kind implies", "library-loads", &ExportSet},
};

}  // namespace

const CheckGroup& TextsGroup() { return GroupOfRows<kTextsRows>("texts"); }

}  // namespace plugincheck
