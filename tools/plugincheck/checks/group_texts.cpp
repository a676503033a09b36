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
    return MakeVerdict(CheckStatus::Pass, "LoadLibrary loaded it", "in " + std::to_string(s.library.loadMs()) + " ms, DllMain included");
}

constexpr CheckRow<TextsState> kTextsRows[] = {
    {"library-loads", "the platform's loader loads the DLL (its imports found, its DllMain returns TRUE)",
     "a DLL whose imports the loader cannot find, or whose `DllMain` returns `FALSE` or faults, never loads: the "
     "host reports it as no plugin",
     "import system DLLs only (see `runtime-imports`), and keep `DllMain` trivial: return `TRUE` and do the real "
     "set-up in `DLLCreate`",
     "", &Loads},
    {"texts-before-create", "DLLIdentify, DLLGetName, DLLGetVersion answer non-null texts before DLLCreate",
     "a host may ask for the three texts at any time while the library is loaded, before `DLLCreate` too, and "
     "copies each up to its NUL at once: a null or unterminated text is a fault in the host",
     "return a constant text from each, one that exists before `DLLCreate` (`return KIT_KIND_PROGRAM_PLUGIN;`, "
     "`return \"v1.0\";`), never a text that `DLLCreate` fills in",
     "library-loads", &TextsBeforeCreate},
    {"plugin-kind", "DLLIdentify names a plugin kind: \"Input\" or \"Output\", exactly",
     "a host compares the whole text, letter case included, and decides from it whether it shows the plugin "
     "(`Input`) or configures it (`Output`): any other text is neither kind, and the plugin is never used",
     "return `KIT_KIND_PROGRAM_PLUGIN` (`\"Input\"`) or `KIT_KIND_OUTPUT_PLUGIN` (`\"Output\"`) from "
     "`DLLIdentify`, with no blank and in this letter case",
     "library-loads", &Kind},
    {"kind-export-set", "the exports are those the plugin kind implies",
     "a host calls the kind's own entry points when its user opens the plugin (`DLLShow` for a program plugin, "
     "`DLLConfigure` and `DLLAbout` for an output plugin): a plugin without them cannot be opened; one the kind "
     "never uses is a warning, since no host calls it",
     "export the kind's set of the table in `<zephyra/entrypoints.h>` (the guide's table of entry points): "
     "`zephyra_plugin(NAME KIND Input|Output)` writes it into the `.def`; a hand-written `EXPORTS` list or `.def` "
     "names every entry point the kind must have",
     "library-loads", &ExportSet},
};

}  // namespace

const CheckGroup& TextsGroup() { return GroupOfRows<kTextsRows>("texts"); }

}  // namespace plugincheck
