#include "htmlpage.h"

#include "report.h"

namespace plugincheck {

namespace {

// One style for every page: readable at a glance, the statuses in the
// colours CI services use, long reasons wrapped, commands copyable.
constexpr const char* kStyle = R"(
body{font-family:system-ui,-apple-system,"Segoe UI",Roboto,"Liberation Sans",Arial,sans-serif;margin:24px 32px;color:#1f2328;background:#fff;font-size:15px;line-height:1.45}
h1{font-size:22px;margin:0 0 4px}h2{font-size:18px;margin:28px 0 8px;border-bottom:1px solid #d0d7de;padding-bottom:4px}
.sub{color:#59636e;margin:0 0 12px;word-break:break-all}
code,.mono{font-family:"Liberation Mono",Consolas,Menlo,monospace;font-size:13px}
code.reproduce{display:block;background:#f6f8fa;border:1px solid #d0d7de;border-radius:6px;padding:4px 8px;margin-top:6px;white-space:pre-wrap;word-break:break-all}
.status{display:inline-block;min-width:58px;text-align:center;border-radius:12px;padding:1px 8px;font-size:13px;font-weight:600;color:#fff}
.status.st-pass{background:#1a7f37}.status.st-warning{background:#9a6700}.status.st-fail{background:#cf222e}.status.st-crashed{background:#82071e}.status.st-hung{background:#8250df}.status.st-skipped{background:#6e7781}
.counts span.count{margin-right:14px}
table{border-collapse:collapse;width:100%}
th{text-align:left;font-size:13px;color:#59636e;border-bottom:2px solid #d0d7de;padding:4px 8px}
td{border-bottom:1px solid #eaeef2;padding:6px 8px;vertical-align:top}
tr.problem td{background:#fff8f8}tr.st-warning td{background:#fffbea}
td.name{white-space:nowrap}td.name .desc{white-space:normal;color:#59636e;font-size:13px;max-width:330px}
.figure{color:#59636e}.needed{color:#59636e;font-style:italic}
ul.items{margin:6px 0 0;padding-left:20px}ul.items li{margin:2px 0}
.filter{margin:8px 0 12px;color:#59636e}
#only-problems:checked~table tr.row:not(.problem):not(.st-warning){display:none}
.plots{display:flex;flex-wrap:wrap;gap:12px}
.plot{border:1px solid #d0d7de;border-radius:6px;padding:6px}
dl.figures{display:grid;grid-template-columns:max-content auto;gap:2px 16px;margin:0}dl.figures dt{color:#59636e}dl.figures dd{margin:0}
.verdict{font-size:17px;font-weight:600;margin:8px 0}
tr.ev td{padding:2px 8px;border-bottom:1px solid #f3f4f6;font-size:13px}
tr.ev td.body{font-family:"Liberation Mono",Consolas,Menlo,monospace;word-break:break-all}
.kind{display:inline-block;min-width:62px;border-radius:4px;padding:0 6px;font-size:12px;font-weight:600}
.k-host{background:#ddf4ff;color:#0550ae}.k-plugin{background:#fbefff;color:#6639ba}.k-life{background:#eaeef2;color:#424a53}.k-user{background:#fff1e5;color:#953800}.k-box{background:#dafbe1;color:#116329}
tr.difference td{background:#ffebe9}tr.differs td{background:#fff0ee}
tr.first-difference td{background:#ffcecb;border-top:2px solid #cf222e;border-bottom:2px solid #cf222e}
.diffnote{display:block;margin-top:3px;color:#82071e;font-family:system-ui,sans-serif;font-size:13px}
.legend span{margin-right:10px}
)";

}  // namespace

std::string HtmlText(const std::string& ansi) { return MarkupText(ansi, Markup::Html); }

void PageStart(std::FILE* out, const std::string& title) {
    std::fprintf(out,
                 "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                 "<meta name=\"generator\" content=\"plugincheck %s\">\n<title>%s</title>\n<style>%s</style>\n</head>\n<body>\n",
                 kToolVersion, HtmlText(title).c_str(), kStyle);
}

void PageEnd(std::FILE* out) {
    std::fprintf(out, "<p class=\"sub\">Written by plugincheck %s.</p>\n</body>\n</html>\n", kToolVersion);
}

std::string StatusBadge(CheckStatus status) {
    return std::string("<span class=\"status st-") + StatusName(status) + "\">" + StatusName(status) + "</span>";
}

std::string Grouped(long long number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return number < 0 ? "-" + digits : digits;
}

}  // namespace plugincheck
