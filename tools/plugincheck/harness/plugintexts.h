// The three texts a plugin answers (kind, name, version), read safely: the
// address comes from the plugin, so the characters are copied under the guard.
#pragma once

#include <array>
#include <string>

#include "plugincall.h"

namespace plugincheck {

constexpr std::array<Entry, 3> kTextEntries = {Entry::DLLIdentify, Entry::DLLGetName, Entry::DLLGetVersion};

struct TextAnswer {
    bool exported = false;
    bool answered = false;  // the call returned and the text could be read
    const void* address = nullptr;
    std::string text;
    std::string problem;  // why it was not answered
};

using TextAnswers = std::array<TextAnswer, 3>;

TextAnswer AskText(const PluginLibrary& library, CallLog& log, Entry entry);
TextAnswers AskTexts(const PluginLibrary& library, CallLog& log);
// "DLLIdentify \"Input\", DLLGetName \"PluginSDK\", ..."
std::string DescribeTexts(const TextAnswers& answers);

}  // namespace plugincheck
