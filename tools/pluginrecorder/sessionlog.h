// The session file the recorder writes, in the compact form
// (sessionfile/compactform.h): one record per event, in the system's hands
// at once (a host that dies leaves every event before its death), from any
// thread, each behind its time since the load, its thread and the x87
// control word. ZEPHYRA_SESSION_KEEP=MINUTES keeps the first block and the
// last minutes only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace recorder {

// Creates the file and writes its head. False when it cannot be created.
bool OpenSessionLog(const std::string& path, const std::string& plugin);
// The names the plugin exports, once it is loaded.
void WriteExports(const std::vector<std::string>& exports) noexcept;
// One event line: `body` is the event and its arguments.
void WriteEvent(const std::string& body) noexcept;
// The host's DLLSendData from its argument words, and the bare return of an
// entry point without result: the events of a show, written without a text.
// The bare return is written with the plugin's x87 and SSE state loaded for
// the host (forwarding.cpp): integer code only, no floating-point instruction.
void WriteSendData(const uint32_t* words) noexcept;
void WriteBareBack(int entry) noexcept;
// A comment line, for a person reading the file.
void WriteComment(const std::string& text) noexcept;
// The end line; the file is closed.
void CloseSessionLog() noexcept;

}  // namespace recorder
