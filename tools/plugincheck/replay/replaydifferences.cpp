#include "replaydifferences.h"

#include <cstdlib>

namespace plugincheck {

namespace {

constexpr const char* kDifferencePrefix = "@difference ";

// A field keeps to its line: the session's texts may hold tabs and breaks.
std::string OnOneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return text;
}

bool ParseDifference(const std::string& line, ReplayDifference& difference) {
    if (line.compare(0, std::char_traits<char>::length(kDifferencePrefix), kDifferencePrefix) != 0) return false;
    std::vector<std::string> fields;
    size_t from = std::char_traits<char>::length(kDifferencePrefix);
    for (size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1) fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    if (fields.size() != 4) return false;
    difference.line = std::atoi(fields[0].c_str());
    difference.hostEvent = fields[1];
    difference.recorded = fields[2];
    difference.replayed = fields[3];
    return difference.line > 0;
}

}  // namespace

std::string FormatDifference(const ReplayDifference& d) {
    return kDifferencePrefix + std::to_string(d.line) + "\t" + OnOneLine(d.hostEvent) + "\t" + OnOneLine(d.recorded) + "\t" +
           OnOneLine(d.replayed);
}

void TakeDifferences(std::vector<std::string>& lines, std::vector<ReplayDifference>& differences) {
    std::vector<std::string> rest;
    for (std::string& line : lines) {
        ReplayDifference difference;
        if (ParseDifference(line, difference)) differences.push_back(std::move(difference));
        else rest.push_back(std::move(line));
    }
    lines = std::move(rest);
}

}  // namespace plugincheck
