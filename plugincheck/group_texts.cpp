// Group "texts": the library loaded, nothing created. The three texts must
// answer before DLLCreate; DLLIdentify must name a kind, and the exports
// must be the kind's.
#include "groupstate.h"
#include "pluginkind.h"
#include "plugintexts.h"

namespace {

// Shared by three stages that may each be the first to run, since any of them can be left out;
// `asked` tells whether slot 0 of the answers has been filled.
struct TextsState : GroupState {
    explicit TextsState(const ChildOptions& o) : GroupState(o) {}
    TextAnswers answers;
    bool asked = false;
};

// The only stage here that reports a failed load as a failure; the other two skip, so one missing
// library does not count three times.
CheckResult TextsBeforeCreate(TextsState& s) {
    const char* name = "texts-before-create";
    if (!Ready(s)) return MakeResult(name, CheckStatus::Fail, s.loadError);
    s.answers = AskTexts(s.library, s.log);
    s.asked = true;
    std::string problems;
    int exported = 0;
    for (size_t i = 0; i < s.answers.size(); ++i) {
        const TextAnswer& a = s.answers[i];
        // Adds 1 for a true flag. Exports are counted apart from answers, because a library with
        // none of the texts is skipped while one that exports a text and fails to answer is a
        // failure.
        exported += a.exported;
        if (a.exported && !a.answered)
            AppendItem(problems, std::string(InfoOf(kTextEntries[i]).name) + " " + a.problem);
    }
    if (exported == 0) return MakeResult(name, CheckStatus::Skipped, "none of the three is exported");
    if (!problems.empty())
        return MakeResult(name, CheckStatus::Fail,
                          "before DLLCreate " + problems + ": a host may ask for the texts at any time",
                          DescribeTexts(s.answers));
    return MakeResult(name, CheckStatus::Pass, "every exported text answers before DLLCreate", DescribeTexts(s.answers));
}

// Returns the DLLIdentify answer without asking twice: it reuses the full reading if
// texts-before-create ran and otherwise asks for this one text alone. In that second case the
// other slots stay empty, so only slot 0 may be used. The reference points into the state and is
// valid as long as that is.
const TextAnswer& Identify(TextsState& s) {
    if (!s.asked) s.answers[0] = AskText(s.library, s.log, Entry::DLLIdentify);
    s.asked = true;
    return s.answers[0];
}

// Passes when the text names either kind; the wording of the result then tells which. A text that
// names none fails with the explanation from WhyNoKind.
CheckResult Kind(TextsState& s) {
    const char* name = "plugin-kind";
    if (!Ready(s)) return MakeResult(name, CheckStatus::Skipped, s.loadError);
    const TextAnswer& a = Identify(s);
    if (!a.exported) return MakeResult(name, CheckStatus::Fail, "DLLIdentify is not exported");
    if (!a.answered) return MakeResult(name, CheckStatus::Fail, "DLLIdentify " + a.problem);
    if (KindOf(a.text) == PluginKind::None) return MakeResult(name, CheckStatus::Fail, WhyNoKind(a.text), "\"" + a.text + "\"");
    return MakeResult(name, CheckStatus::Pass,
                      KindOf(a.text) == PluginKind::Program ? "a program plugin" : "an output plugin", "\"" + a.text + "\"");
}

CheckResult ExportSet(TextsState& s) {
    if (!Ready(s)) return MakeResult("kind-export-set", CheckStatus::Skipped, s.loadError);
    const TextAnswer& a = Identify(s);
    // An unanswered DLLIdentify is handed on as kind None, as is a text that names no kind, so the
    // judgement of the exports deals with both in one way.
    return JudgeExportSet(s.library, a.answered ? KindOf(a.text) : PluginKind::None);
}

constexpr Stage<TextsState> kStages[] = {
    {"texts-before-create", &TextsBeforeCreate},
    {"plugin-kind", &Kind},
    {"kind-export-set", &ExportSet},
};

}  // namespace

// Nothing is loaded here; the first stage that runs does it through Ready, whichever one that is.
void RunTextsGroup(const ChildOptions& options) {
    TextsState state(options);
    RunStages(kStages, state, options);
}
