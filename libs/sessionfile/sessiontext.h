// The texts of a session line: quoted with escapes, so that a line stays one
// line whatever a text holds, and split into tokens again.
#pragma once

#include <string>
#include <vector>

namespace session {

// "text": a double quote and a backslash get a backslash before them; control
// characters (below 0x20 and 0x7F) become \xHH; every other byte, the code
// page 1252 letters included, stays as it is.
std::string Quoted(const char* chars, size_t length);
inline std::string Quoted(const std::string& text) { return Quoted(text.data(), text.size()); }

// A text as a report quotes it: at most kQuotedChars of it, and how long it
// was when it is longer, so that no line of a session makes a report of its
// size.
constexpr size_t kQuotedChars = 200;
std::string Clipped(const std::string& text);

// Reads a quoted text that starts at `at` (the opening quote); false for one
// without its closing quote or with a broken escape.
bool Unquote(const std::string& token, size_t at, std::string& text);

// Splits a line at blanks that lie outside quotes. False, with `error` set,
// for a quote that is not closed.
bool SplitTokens(const std::string& line, std::vector<std::string>& tokens, std::string& error);

}  // namespace session
