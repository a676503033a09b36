// How the text report reaches its reader. Its texts are code page 1252 (the
// plugin's and the host's), which a terminal that is UTF-8 would show as
// "ung?ltige". Standard output that is a terminal under Wine is a console
// (GetFileType FILE_TYPE_CHAR, GetConsoleMode succeeds; its output code
// page is the OEM one, 437, whatever the terminal is): the report goes to it
// as UTF-16 (WriteConsoleW), which Wine writes in the terminal's own
// character set, UTF-8 where the Unix locale (LANG, LC_ALL, LC_CTYPE) is.
// Anything else (a pipe, a file of --output) gets ASCII: a character past
// ASCII is written as its code point, \u00FC for 'ü', so nothing is lost and
// no reader has to guess a code page.
#pragma once

#include <cstdio>
#include <string>

namespace plugincheck {

// Writes `ansi` (code page 1252) to `out` as the rules above say.
void WriteText(std::FILE* out, const std::string& ansi);

// `ansi` with every character past ASCII written as \uXXXX.
std::string AsciiText(const std::string& ansi);

}  // namespace plugincheck
