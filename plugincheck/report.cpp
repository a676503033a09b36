/*
 * Turns a list of check results into output on an open stream, either as aligned text lines or as
 * one JSON object. Both printers walk the results in the order given, then call Summarise and
 * print its counts, so the totals come from the same list as the lines above them. Strings bound
 * for JSON go through JsonString, which converts them to UTF-8 before escaping. No state is kept
 * between calls.
 */
#include "report.h"

#include <windows.h>

#include "checkcatalogue.h"

namespace {

// The order of the keys in the JSON summary. Pass has to stay first, because PrintJson leaves out
// the leading comma for that status only.
constexpr CheckStatus kStatuses[] = {CheckStatus::Pass, CheckStatus::Warning, CheckStatus::Fail, CheckStatus::Crashed,
                                     CheckStatus::Skipped};

const char* DescriptionOf(const std::string& name) {
    const CheckInfo* info = FindCheck(name);
    return info ? info->description : "";
}

// Converts in two hops, code page 1252 to UTF-16 to UTF-8, and calls each function twice: first
// for the length, then to fill a buffer of that size. The byte 0xE9 gives one wide character and
// then the two bytes C3 A9. Empty input returns early, since the conversion reports a length of 0
// as an error.
std::string Utf8(const std::string& ansi) {
    if (ansi.empty()) return {};
    int wide = MultiByteToWideChar(1252, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(1252, 0, ansi.data(), static_cast<int>(ansi.size()), &w[0], wide);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), wide, &utf8[0], bytes, nullptr, nullptr);
    return utf8;
}

}  // namespace

// Warnings and skipped checks leave the run a success; one failed or crashed check is enough to
// fail it.
bool Summary::failed() const noexcept {
    return counts[static_cast<int>(CheckStatus::Fail)] + counts[static_cast<int>(CheckStatus::Crashed)] > 0;
}

Summary Summarise(const std::vector<CheckResult>& results) {
    Summary summary;
    // The status value is the index, so each status must lie in 0 to 4, the size of counts.
    for (const CheckResult& r : results) ++summary.counts[static_cast<int>(r.status)];
    return summary;
}

std::string JsonString(const std::string& ansi) {
    std::string out = "\"";
    for (char c : Utf8(ansi)) {
        // Bytes of a multi-byte UTF-8 character are negative where char is signed, and would pass
        // the test below 0x20 without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void PrintText(std::FILE* out, const std::string& plugin, const std::vector<CheckResult>& results) {
    std::fprintf(out, "plugincheck %s\n", plugin.c_str());
    for (const CheckResult& r : results) {
        std::fprintf(out, "%-8s %-32s %s", StatusName(r.status), r.name.c_str(), r.reason.c_str());
        if (!r.figure.empty()) std::fprintf(out, " [%s]", r.figure.c_str());
        std::fprintf(out, "\n");
        // The two empty columns have the widths of status and name, so each box starts under the
        // reason of its check.
        for (const RecordedBox& box : r.boxes)
            std::fprintf(out, "%-8s %-32s box \"%s\": \"%s\"\n", "", "", box.caption.c_str(), box.text.c_str());
    }
    Summary s = Summarise(results);
    std::fprintf(out, "summary: %d passed, %d warnings, %d failed, %d crashed, %d skipped\n",
                 s.counts[static_cast<int>(CheckStatus::Pass)], s.counts[static_cast<int>(CheckStatus::Warning)],
                 s.counts[static_cast<int>(CheckStatus::Fail)], s.counts[static_cast<int>(CheckStatus::Crashed)],
                 s.counts[static_cast<int>(CheckStatus::Skipped)]);
}

void PrintJson(std::FILE* out, const std::string& plugin, const std::vector<CheckResult>& results) {
    std::fprintf(out, "{\n  \"plugin\": %s,\n  \"checks\": [\n", JsonString(plugin).c_str());
    for (size_t i = 0; i < results.size(); ++i) {
        const CheckResult& r = results[i];
        // The status stands between literal quotes without escaping, so StatusName must return
        // names that need none. The other strings bring their own quotes from JsonString.
        std::fprintf(out, "    {\"name\": %s, \"description\": %s, \"status\": \"%s\", \"reason\": %s, \"figure\": %s, \"boxes\": [",
                     JsonString(r.name).c_str(), JsonString(DescriptionOf(r.name)).c_str(), StatusName(r.status),
                     JsonString(r.reason).c_str(), JsonString(r.figure).c_str());
        for (size_t b = 0; b < r.boxes.size(); ++b)
            std::fprintf(out, "%s{\"caption\": %s, \"text\": %s}", b ? ", " : "", JsonString(r.boxes[b].caption).c_str(),
                         JsonString(r.boxes[b].text).c_str());
        // JSON allows no trailing comma: with three results, the first two get one and the last
        // does not.
        std::fprintf(out, "]}%s\n", i + 1 < results.size() ? "," : "");
    }
    Summary s = Summarise(results);
    std::fprintf(out, "  ],\n  \"summary\": {");
    for (CheckStatus status : kStatuses)
        std::fprintf(out, "%s\"%s\": %d", status == CheckStatus::Pass ? "" : ", ", StatusName(status),
                     s.counts[static_cast<int>(status)]);
    std::fprintf(out, "},\n  \"ok\": %s\n}\n", s.failed() ? "false" : "true");
}

void PrintCatalogue(std::FILE* out) {
    for (const CheckInfo& info : CheckCatalogue())
        std::fprintf(out, "%-32s %-9s %s\n", info.name, info.group, info.description);
}
