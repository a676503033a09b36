// What the checker's HTML pages share: one self-contained page each (its
// style inline, no script, font or picture from elsewhere), in UTF-8, and
// every text that came from the plugin or a session escaped, since either
// may hold markup.
#pragma once

#include <cstdio>
#include <string>

#include "plugincheck/catalogue/checkresult.h"

namespace plugincheck {

// An ANSI (code page 1252) text as HTML text or attribute value, in UTF-8:
// & < > " ' as character references, control characters but tab and line
// feed as blanks.
std::string HtmlText(const std::string& ansi);
// The page's head (title, charset, style) and the start of its body.
void PageStart(std::FILE* out, const std::string& title);
void PageEnd(std::FILE* out);
// "<span class="status st-fail">fail</span>"
std::string StatusBadge(CheckStatus status);
// 1234567 as "1,234,567".
std::string Grouped(long long number);

}  // namespace plugincheck
