// The user's work on the plugin's own windows, seen by hooks on the thread
// that loaded the recorder: which control (class, id, caption) and what was
// done to it, written as a "user" line before the plugin's handler runs, so
// that a replay can do it again through the same control. And the texts of
// the message boxes the plugin opens ("box" lines).
//
// A window is the plugin's when it was created while the plugin's code ran
// (its load, or a call into it). What the session records is the
// notification a control sends its parent (a click, a text change, a
// selection, a track bar move), the outermost one only: what the plugin's
// handler does to its own controls in turn is its answer, not the user's work.
#pragma once

namespace recorder {

void StartWatchingUser() noexcept;
void StopWatchingUser() noexcept;
// Windows created while the real plugin loads or unloads are its own.
void SetPluginInLoader(bool inLoader) noexcept;

}  // namespace recorder
