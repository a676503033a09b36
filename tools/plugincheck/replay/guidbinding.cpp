#include "guidbinding.h"

#include <cctype>
#include <vector>

namespace plugincheck {

bool GuidTextAt(const std::string& text, size_t at) {
    static const char kShape[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (at + kGuidTextLength > text.size()) return false;
    for (size_t i = 0; i < kGuidTextLength; ++i) {
        char c = text[at + i];
        if (kShape[i] == 'X' ? !std::isxdigit(static_cast<unsigned char>(c)) : c != kShape[i]) return false;
    }
    return true;
}

bool GuidBinding::Same(const std::string& recorded, const std::string& replayed) {
    if (recorded.size() != replayed.size()) return false;
    std::vector<std::pair<std::string, std::string>> fresh;
    for (size_t i = 0; i < recorded.size();) {
        if (GuidTextAt(recorded, i) && GuidTextAt(replayed, i)) {
            std::string a = recorded.substr(i, kGuidTextLength), b = replayed.substr(i, kGuidTextLength);
            auto bound = toReplayed_.find(a);
            auto back = toRecorded_.find(b);
            if (bound != toReplayed_.end() || back != toRecorded_.end()) {
                if (bound == toReplayed_.end() || bound->second != b) return false;
            } else {
                fresh.push_back({a, b});
            }
            i += kGuidTextLength;
            continue;
        }
        if (recorded[i] != replayed[i]) return false;
        ++i;
    }
    for (const auto& pair : fresh) {
        toReplayed_[pair.first] = pair.second;
        toRecorded_[pair.second] = pair.first;
    }
    return true;
}

std::string GuidBinding::Translated(const std::string& recorded) const {
    std::string translated = recorded;
    for (size_t i = 0; i + kGuidTextLength <= translated.size(); ++i) {
        if (!GuidTextAt(translated, i)) continue;
        auto bound = toReplayed_.find(translated.substr(i, kGuidTextLength));
        if (bound != toReplayed_.end()) translated.replace(i, kGuidTextLength, bound->second);
        i += kGuidTextLength - 1;
    }
    return translated;
}

}  // namespace plugincheck
