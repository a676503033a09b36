#include "plugintexts.h"

#include <cstdio>

#include "plugincheck/catalogue/checkresult.h"
#include "plugincheck/memory/releasewatch.h"
#include "plugincheck/memory/textplace.h"

namespace plugincheck {

namespace {

constexpr size_t kLongestText = 4096;

// Copies the characters up to the NUL under the guard; empty when they could
// be read to their NUL, else why not.
std::string CopyText(const char* address, std::string& text) {
    callguard::CallFailure failure;
    text.clear();
    bool ended = false;
    bool read = callguard::Guarded(
        [&] {
            for (size_t i = 0; i < kLongestText && !ended; ++i) {
                if (address[i] == 0)
                    ended = true;
                else
                    text += address[i];
            }
        },
        failure);
    if (ended) return {};
    if (read) return "returned a text without a NUL in its first " + std::to_string(kLongestText) + " bytes";
    if (text.empty()) return "returned an address that cannot be read";
    return "returned an unterminated text: " + std::to_string(text.size()) + " readable bytes (\"" +
           text.substr(0, 40) + "\") and no NUL before memory that cannot be read; end the text with a NUL";
}

}  // namespace

TextAnswer AskText(const PluginLibrary& library, CallLog& log, Entry entry) {
    TextAnswer a;
    a.exported = library.Has(entry);
    if (!a.exported) return a;
    ReleaseWatch releases(library.module());
    CallOutcome outcome = log.Call(library, entry);
    a.address = reinterpret_cast<const void*>(static_cast<uintptr_t>(outcome.eax));
    if (!outcome.returned) {
        a.problem = "failed: " + DescribeCallOutcome(outcome);
        return a;
    }
    if (a.address == nullptr) {
        a.problem = "returned null";
        return a;
    }
    a.problem = CopyText(static_cast<const char*>(a.address), a.text);
    if (a.problem.empty()) {
        std::string place = WhyTextPlaceDoesNotLast(static_cast<const char*>(a.address), a.text, releases);
        if (!place.empty()) a.problem = "returned " + place;
    }
    a.answered = a.problem.empty();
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
        if (!a.exported) continue;
        AppendItem(figure, std::string(InfoOf(kTextEntries[i]).name) + " " +
                               (a.answered ? "\"" + a.text + "\"" : "(" + a.problem + ")"), ", ");
    }
    return figure;
}

}  // namespace plugincheck
