#include "plugintexts.h"

#include <cstdio>

#include "checkresult.h"

namespace plugincheck {

namespace {

// Bounds the copy, so a text without a NUL cannot run on through readable memory.
constexpr size_t kLongestText = 4096;

bool CopyText(const char* address, std::string& text) {
    callguard::CallFailure failure;
    return callguard::Guarded(
        [&] {
            text.clear();
            for (size_t i = 0; i < kLongestText && address[i] != 0; ++i) text += address[i];
        },
        failure);
}

}  // namespace

TextAnswer AskText(const PluginLibrary& library, CallLog& log, Entry entry) {
    TextAnswer a;
    a.exported = library.Has(entry);
    if (!a.exported) return a;
    CallOutcome outcome = log.Call(library, entry);
    a.address = reinterpret_cast<const void*>(static_cast<uintptr_t>(outcome.eax));
    if (!outcome.returned)
        a.problem = "failed: " + DescribeCallOutcome(outcome);
    else if (a.address == nullptr)
        a.problem = "returned null";
    else if (!CopyText(static_cast<const char*>(a.address), a.text))
        a.problem = "returned an address that cannot be read";
    else
        a.answered = true;
    return a;
}

TextAnswers AskTexts(const PluginLibrary& library, CallLog& log) {
    TextAnswers answers;
    for (size_t i = 0; i < kTextEntries.size(); ++i) answers[i] = AskText(library, log, kTextEntries[i]);
    return answers;
}

std::string DescribeTexts(const TextAnswers& answers) {
    std::string figure;
    for (size_t i = 0; i < answers.size(); ++i) {
        const TextAnswer& a = answers[i];
        // An entry that is not exported is left out; an exported one that returned null reads
        // DLLGetName (returned null).
        if (!a.exported) continue;
        AppendItem(figure, std::string(InfoOf(kTextEntries[i]).name) + " " +
                               (a.answered ? "\"" + a.text + "\"" : "(" + a.problem + ")"), ", ");
    }
    return figure;
}

}  // namespace plugincheck
