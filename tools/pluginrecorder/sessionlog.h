// The session file the recorder writes: one line per event, written through
// at once (a host that dies leaves every line before its death), from any
// thread, each line behind its time since the start, its thread and the x87
// control word.
#pragma once

#include <string>
#include <vector>

namespace recorder {

// Creates the file and writes its head. False when it cannot be created.
bool OpenSessionLog(const std::string& path, const std::string& plugin);
// The names the plugin exports, once it is loaded.
void WriteExports(const std::vector<std::string>& exports) noexcept;
// One event line: `body` is the event and its arguments.
void WriteEvent(const std::string& body) noexcept;
// A comment line, for a person reading the file.
void WriteComment(const std::string& text) noexcept;
// The end line; the file is closed.
void CloseSessionLog() noexcept;

}  // namespace recorder
