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
//
// And the host's loop turns that reach the plugin's windows: a message the
// host's loop takes for one of them while no entry point runs is a turn, and
// when the plugin's window procedure then calls back or opens a box, a
// "turn" line comes first, so a replay dispatches what the plugin posted to
// itself where the host did. A turn that shows nothing writes nothing.
#pragma once

namespace recorder {

void StartWatchingUser() noexcept;
void StopWatchingUser() noexcept;
// Windows created while the real plugin loads or unloads are its own.
void SetPluginInLoader(bool inLoader) noexcept;
// Before a line of the plugin's side: the turn it came in, if it came in one.
void WritePendingTurn() noexcept;
// Before a line of the host's own: whatever turn came before is over.
void ForgetPendingTurn() noexcept;

}  // namespace recorder
