// The user's work of a session done again: the control found among this
// thread's windows (the checker has none of its own, so they are the
// plugin's) by its class and id, or by its caption where the id is 0 or
// shared, and the action done through the control's own window.
#pragma once

#include <string>
#include <vector>

namespace plugincheck {

// `tokens`: CLASS id=N "CAPTION" ACTION [ARGUMENTS] as the session has
// them. False, with `error` set, when no such control exists or the action is
// unknown.
bool DoUserAction(const std::vector<std::string>& tokens, std::string& error);
// Whether the tokens have that shape and a known action, without doing anything.
bool UserLineShape(const std::vector<std::string>& tokens, std::string& error);

}  // namespace plugincheck
