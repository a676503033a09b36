// What a soak run counts, and the one line that carries it from the child
// process to the checker ("@soak key=value ...").
#pragma once

#include <cstdio>
#include <string>

namespace plugincheck {

struct SoakFigures {
    long long steps = 0;
    unsigned seed = 0;
    long long calls = 0;
    long long platformExceptions = 0;  // failures raised on purpose: allowed
    long long crashes = 0;             // faults inside the plugin, or the process ending
    long long stackMismatches = 0;     // calls that removed other bytes than the contract's
    long long textBlockErrors = 0;     // the checker's text block left with a wrong count or freed
    long long callbacks = 0;
    long long callbacksAfterDestroy = 0;
    long long reentrantCalls = 0;
    long long boxes = 0;
    long long heapStart = 0;  // bytes in use after the warm-up
    long long heapEnd = 0;
    long long heapGrowth() const noexcept { return heapEnd - heapStart; }
    bool passed() const noexcept {
        return crashes == 0 && stackMismatches == 0 && textBlockErrors == 0 && callbacksAfterDestroy == 0 &&
               heapGrowth() <= 0;
    }
};

std::string FormatSoakLine(const SoakFigures& figures);
bool ParseSoakLine(const std::string& line, SoakFigures& figures);
void PrintSoakText(std::FILE* out, const std::string& plugin, const SoakFigures& figures, const std::string& crash);
void PrintSoakJson(std::FILE* out, const std::string& plugin, const SoakFigures& figures, const std::string& crash);

}  // namespace plugincheck
