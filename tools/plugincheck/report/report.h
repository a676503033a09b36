// The checker's reports of one run, in every format CI reads: text for a
// person, JSON, JUnit XML (CTest, GitLab, Jenkins), SARIF 2.1.0 (code
// scanning), GitHub workflow annotations, and a page to open (HTML).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "buildpaths.h"
#include "plugincheck/catalogue/checkresult.h"

namespace plugincheck {

// The kit's version, one for the kit, the checker and its reports: the
// project's version in the top CMakeLists.txt, handed in by the build.
constexpr const char* kToolVersion = ZEPHYRA_KIT_VERSION;
constexpr int kJsonSchemaVersion = 2;

struct Summary {
    int counts[kStatusCount] = {};  // by CheckStatus
    int of(CheckStatus status) const noexcept { return counts[static_cast<int>(status)]; }
    bool failed() const noexcept;
};

struct SessionTimeline;

struct RunReport {
    std::string plugin;  // full path
    ReportPaths paths;   // as the build machine writes them
    std::vector<CheckResult> results;  // in catalogue order
    long durationMs = 0;
    std::string environment;  // what in the environment, not the plugin, bears on the results (desktop/boxcost.h)
    const SessionTimeline* timeline = nullptr;  // a replay's session, for the page
};

Summary Summarise(const std::vector<CheckResult>& results);
// "3 passed, 0 warnings, 1 failed, 0 crashed, 0 hung, 2 skipped"
std::string SummaryLine(const Summary& summary);
// Whether WriteReport knows the format: text, json, junit, sarif, github or html.
bool KnownFormat(const std::string& format);
// Writes the report in a format that KnownFormat accepts.
void WriteReport(std::FILE* out, const std::string& format, const RunReport& report);
void PrintText(std::FILE* out, const RunReport& report);
void PrintJson(std::FILE* out, const RunReport& report);
void PrintJunit(std::FILE* out, const RunReport& report);
void PrintSarif(std::FILE* out, const RunReport& report);
void PrintGithub(std::FILE* out, const RunReport& report);
void PrintHtml(std::FILE* out, const RunReport& report);
// Prints the catalogue: name, group, description.
void PrintCatalogue(std::FILE* out);

// "error" for a status that fails the run, "warning" for a warning, else
// null: the levels of the SARIF results and of the GitHub annotations.
const char* SeverityOf(CheckStatus status);
// The description of a check by its name ("" for none).
const char* DescriptionOf(const std::string& name);
const char* GroupOf(const std::string& name);
// The reason, with " [figure]" when there is one.
std::string ReasonWithFigure(const CheckResult& result);
// The same, with the command that reproduces a failure.
std::string FullAccount(const CheckResult& result);
// An ANSI (code page 1252) text as UTF-8, for the formats that are UTF-8.
std::string Utf8(const std::string& ansi);
// A JSON string literal of an ANSI text, as UTF-8.
std::string JsonString(const std::string& ansi);
// An XML attribute or element text of an ANSI text, as UTF-8.
std::string XmlText(const std::string& ansi);
// Either of the two markups: the XML reports' or a page's (HtmlText).
enum class Markup { Xml, Html };
std::string MarkupText(const std::string& ansi, Markup markup);

}  // namespace plugincheck
