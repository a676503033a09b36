// The checker's output: one line per check and a summary, or the same as
// JSON for CI.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "checkresult.h"

struct Summary {
    int counts[5] = {};  // by CheckStatus
    bool failed() const noexcept;
};

Summary Summarise(const std::vector<CheckResult>& results);
void PrintText(std::FILE* out, const std::string& plugin, const std::vector<CheckResult>& results);
void PrintJson(std::FILE* out, const std::string& plugin, const std::vector<CheckResult>& results);
// Prints the catalogue: name, group, description.
void PrintCatalogue(std::FILE* out);

// A JSON string literal of an ANSI (code page 1252) text, as UTF-8.
std::string JsonString(const std::string& ansi);
