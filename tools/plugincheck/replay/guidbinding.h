// The scene IDs a plugin makes itself differ from run to run (a new GUID per
// scene): a replay binds each GUID text of the recording to the one the
// plugin made in its place, the first time both appear at the same place of
// a line, and from then on the two stand for each other. What the host sends
// later with the recorded ID goes to the plugin with the bound one.
#pragma once

#include <map>
#include <string>

namespace plugincheck {

class GuidBinding {
public:
    // Whether the lines are the same once bound GUIDs stand for each other;
    // binds the GUIDs that are new on both sides.
    bool Same(const std::string& recorded, const std::string& replayed);
    // `recorded` with every bound GUID text replaced by the replay's.
    std::string Translated(const std::string& recorded) const;

private:
    std::map<std::string, std::string> toReplayed_, toRecorded_;
};

// Whether `text` holds GUID text at `at`: {8-4-4-4-12 hexadecimal digits}.
bool GuidTextAt(const std::string& text, size_t at);
constexpr size_t kGuidTextLength = 38;

}  // namespace plugincheck
