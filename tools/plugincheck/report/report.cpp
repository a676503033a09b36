#include "report.h"

#include <windows.h>

#include "plugincheck/catalogue/checkcatalogue.h"
#include "plugincheck/replay/replayreport.h"

namespace plugincheck {

bool Summary::failed() const noexcept {
    for (int i = 0; i < kStatusCount; ++i)
        if (counts[i] > 0 && FailsRun(static_cast<CheckStatus>(i))) return true;
    return false;
}

Summary Summarise(const std::vector<CheckResult>& results) {
    Summary summary;
    for (const CheckResult& r : results) ++summary.counts[static_cast<int>(r.status())];
    return summary;
}

std::string SummaryLine(const Summary& s) {
    char line[160];
    std::snprintf(line, sizeof line, "%d passed, %d warnings, %d failed, %d crashed, %d hung, %d skipped",
                  s.of(CheckStatus::Pass), s.of(CheckStatus::Warning), s.of(CheckStatus::Fail),
                  s.of(CheckStatus::Crashed), s.of(CheckStatus::Hung), s.of(CheckStatus::Skipped));
    return line;
}

namespace {

struct Writer {
    const char* format;
    void (*write)(std::FILE*, const RunReport&);
};

constexpr Writer kWriters[] = {{"text", &PrintText},   {"json", &PrintJson},     {"junit", &PrintJunit},
                               {"sarif", &PrintSarif}, {"github", &PrintGithub}, {"html", &PrintHtml}};

const Writer* FindWriter(const std::string& format) {
    for (const Writer& w : kWriters)
        if (format == w.format) return &w;
    return nullptr;
}

}  // namespace

bool KnownFormat(const std::string& format) { return FindWriter(format) != nullptr; }

void WriteReport(std::FILE* out, const std::string& format, const RunReport& report) {
    if (const Writer* writer = FindWriter(format)) writer->write(out, report);
}

const char* SeverityOf(CheckStatus status) {
    return FailsRun(status) ? "error" : status == CheckStatus::Warning ? "warning" : nullptr;
}

const char* DescriptionOf(const std::string& name) {
    const CheckInfo* info = FindCheck(name);
    const char* replay = ReplayDescriptionOf(name);
    return info ? info->description : replay ? replay : "";
}

const char* GroupOf(const std::string& name) {
    const CheckInfo* info = FindCheck(name);
    return info ? info->group : ReplayDescriptionOf(name) ? kReplayGroup : "";
}

std::string ReasonWithFigure(const CheckResult& r) {
    return r.verdict.figure.empty() ? r.verdict.reason : r.verdict.reason + " [" + r.verdict.figure + "]";
}

std::string FullAccount(const CheckResult& r) {
    return r.reproduce.empty() ? ReasonWithFigure(r) : ReasonWithFigure(r) + "; reproduce: " + r.reproduce;
}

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

std::string JsonString(const std::string& ansi) {
    std::string out = "\"";
    for (char c : Utf8(ansi)) {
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

std::string MarkupText(const std::string& ansi, Markup markup) {
    const bool html = markup == Markup::Html;
    std::string out;
    for (char c : Utf8(ansi)) {
        unsigned char u = static_cast<unsigned char>(c);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += html ? "&#39;" : "&apos;"; break;
        default:
            // XML 1.0 allows no control characters but tab, line feed and
            // carriage return; a page shows none but tab and line feed.
            bool kept = u >= 0x20 ? !(html && u == 0x7F) : c == '\t' || c == '\n' || (!html && c == '\r');
            out += kept ? c : ' ';
        }
    }
    return out;
}

std::string XmlText(const std::string& ansi) { return MarkupText(ansi, Markup::Xml); }

void PrintCatalogue(std::FILE* out) {
    for (const CheckInfo& info : CheckCatalogue()) {
        std::string needs;
        for (const std::string& need : info.needs) AppendItem(needs, need, ", ");
        std::fprintf(out, "%-32s %-9s %s%s\n", info.name, info.group, info.description,
                     needs.empty() ? "" : (" (needs " + needs + ")").c_str());
    }
}

}  // namespace plugincheck
