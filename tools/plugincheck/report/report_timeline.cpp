#include "sessiontimeline.h"

#include <algorithm>
#include <map>

#include "htmlpage.h"

namespace plugincheck {

namespace {

// Who acts in an event, for its colour and its lane in the strip.
struct Side {
    const char* cssClass;
    const char* label;
    int lane;
    const char* colour;
};

constexpr Side kLife = {"k-life", "library", 0, "#6e7781"};
constexpr Side kHost = {"k-host", "host", 1, "#0969da"};
constexpr Side kPlugin = {"k-plugin", "plugin", 2, "#8250df"};
constexpr Side kUser = {"k-user", "user", 3, "#bc4c00"};
constexpr Side kBox = {"k-box", "box", 4, "#1a7f37"};
constexpr const Side* kSides[] = {&kLife, &kHost, &kPlugin, &kUser, &kBox};

// A host callback raised by the host is the host's doing; every other raise is the plugin's.
const Side& SideOf(const session::Event& event) {
    if (event.kind == "load" || event.kind == "unload" || event.kind == "notloaded" || event.kind == "gap") return kLife;
    if (event.kind == "call" || event.kind == "back" || event.kind == "turn") return kHost;
    if (event.kind == "raised") return event.args.empty() || event.args[0].compare(0, 8, "Callback") != 0 ? kHost : kPlugin;
    if (event.kind == "user") return kUser;
    if (event.kind == "box") return kBox;
    return kPlugin;
}

struct Marks {
    std::map<int, const ReplayDifference*> hostEvents;  // by line
    std::map<int, bool> recordedLines;                  // the recorded answer that differs
    int first = 0;                                      // the first difference's line, 0 for none
};

// Each difference on its host event's line, and on the line of the recorded
// answer it names (the first of the event's lines with that text).
Marks MarksOf(const SessionTimeline& t) {
    Marks marks;
    if (!t.replay) return marks;
    const std::vector<session::Event>& events = t.session->events;
    for (const ReplayDifference& d : t.replay->differences) {
        marks.hostEvents[d.line] = &d;
        if (marks.first == 0) marks.first = d.line;
        auto at = std::find_if(events.begin(), events.end(), [&](const session::Event& e) { return e.line == d.line; });
        for (auto e = at; e != events.end(); ++e)
            if (e != at && e->Body() == d.recorded) {
                marks.recordedLines[e->line] = true;
                break;
            }
    }
    return marks;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The events over the session's time, one lane per side; the differences as red markers.
void PrintStrip(std::FILE* out, const std::vector<session::Event>& events, const Marks& marks) {
    const double width = 1100, left = 70, laneHeight = 18, top = 8;
    double end = 1;
    for (const session::Event& e : events) end = std::max(end, e.milliseconds);
    auto x = [&](double ms) { return left + (width - left - 10) * ms / end; };
    const double height = top + laneHeight * 5 + 26;
    std::fprintf(out, "<svg class=\"strip\" xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                      "viewBox=\"0 0 %.0f %.0f\" role=\"img\" aria-label=\"the session's events over time\">\n",
                 width, height, width, height);
    for (const Side* side : kSides) {
        double y = top + laneHeight * side->lane;
        std::fprintf(out, "<text x=\"4\" y=\"%s\" font-size=\"12\" fill=\"#59636e\">%s</text>"
                          "<line x1=\"%.0f\" x2=\"%.0f\" y1=\"%s\" y2=\"%s\" stroke=\"#eaeef2\"/>\n",
                     Number(y + 12).c_str(), side->label, left, width - 10, Number(y + 9).c_str(), Number(y + 9).c_str());
    }
    for (const session::Event& e : events) {
        const Side& side = SideOf(e);
        double y = top + laneHeight * side.lane;
        std::fprintf(out, "<rect x=\"%s\" y=\"%s\" width=\"2\" height=\"14\" fill=\"%s\"><title>line %d, %s ms: %s</title></rect>\n",
                     Number(x(e.milliseconds)).c_str(), Number(y + 2).c_str(), side.colour, e.line,
                     Number(e.milliseconds).c_str(), HtmlText(e.Body()).c_str());
        if (marks.hostEvents.count(e.line)) {
            bool first = e.line == marks.first;
            std::fprintf(out, "<path d=\"M%s %s l-6 -9 h12 z\" fill=\"#cf222e\" stroke=\"#fff\"%s><title>line %d differs</title></path>\n",
                         Number(x(e.milliseconds)).c_str(), Number(top + laneHeight * 5 + 12).c_str(),
                         first ? " class=\"first-difference-mark\"" : "", e.line);
        }
    }
    std::fprintf(out, "<text x=\"%.0f\" y=\"%s\" font-size=\"12\" fill=\"#59636e\">0 ms</text>"
                      "<text x=\"%.0f\" y=\"%s\" font-size=\"12\" fill=\"#59636e\" text-anchor=\"end\">%s ms</text>\n</svg>\n",
                 left, Number(height - 2).c_str(), width - 10, Number(height - 2).c_str(), Number(end).c_str());
}

void PrintEvent(std::FILE* out, const session::Event& e, const Marks& marks) {
    const Side& side = SideOf(e);
    auto host = marks.hostEvents.find(e.line);
    std::string rowClass = "ev";
    if (host != marks.hostEvents.end()) rowClass += e.line == marks.first ? " difference first-difference" : " difference";
    if (marks.recordedLines.count(e.line)) rowClass += " differs";
    std::fprintf(out, "<tr class=\"%s\"%s id=\"line-%d\" data-line=\"%d\" data-kind=\"%s\">"
                      "<td class=\"mono\">%d</td><td class=\"mono\">%s</td><td class=\"mono\">t%lu</td><td class=\"mono\">%04X</td>"
                      "<td><span class=\"kind %s\">%s</span></td><td class=\"body\">%s",
                 rowClass.c_str(), host != marks.hostEvents.end() && e.line == marks.first ? " data-first-difference=\"1\"" : "",
                 e.line, e.line, HtmlText(e.kind).c_str(), e.line, Number(e.milliseconds).c_str(), e.thread, e.controlWord,
                 side.cssClass, HtmlText(e.kind).c_str(), HtmlText(e.Body()).c_str());
    if (host != marks.hostEvents.end())
        std::fprintf(out, "<span class=\"diffnote\">%sthe recording has <code>%s</code>, the replay <code>%s</code></span>",
                     e.line == marks.first ? "<b>First difference:</b> " : "Differs: ",
                     HtmlText(host->second->recorded).c_str(), HtmlText(host->second->replayed).c_str());
    std::fprintf(out, "</td></tr>\n");
}

}  // namespace

void PrintTimelineSection(std::FILE* out, const SessionTimeline& t) {
    const std::vector<session::Event>& events = t.session->events;
    Marks marks = MarksOf(t);
    std::fprintf(out, "<h2>Session timeline</h2>\n<p class=\"sub\"><span class=\"mono\">%s</span>: %zu events",
                 HtmlText(t.file).c_str(), events.size());
    if (t.replay && marks.first)
        std::fprintf(out, "; the replay differs at %zu host event%s, first at <a href=\"#line-%d\" id=\"first-difference-link\">line %d</a>",
                     t.replay->differences.size(), t.replay->differences.size() == 1 ? "" : "s", marks.first, marks.first);
    else if (t.replay)
        std::fprintf(out, "; the replay did what the session recorded at every host event");
    std::fprintf(out, ".</p>\n<p class=\"legend\">");
    for (const Side* side : kSides) std::fprintf(out, "<span class=\"kind %s\">%s</span>", side->cssClass, side->label);
    std::fprintf(out, "</p>\n");
    PrintStrip(out, events, marks);
    std::fprintf(out, "<table id=\"timeline\">\n<tr><th>Line</th><th>ms</th><th>Thread</th><th>x87</th><th>Event</th><th>What</th></tr>\n");
    for (const session::Event& e : events) PrintEvent(out, e, marks);
    std::fprintf(out, "</table>\n");
}

void PrintSessionPage(std::FILE* out, const SessionTimeline& t) {
    PageStart(out, "session " + t.file);
    std::fprintf(out, "<h1>Recorded session</h1>\n<p class=\"sub\">plugin <span class=\"mono\" id=\"plugin\">%s</span></p>\n",
                 HtmlText(t.session->plugin).c_str());
    std::string exports;
    for (const std::string& name : t.session->exports) exports += (exports.empty() ? "" : " ") + name;
    std::fprintf(out, "<p class=\"sub\">exports <span class=\"mono\">%s</span></p>\n", HtmlText(exports).c_str());
    PrintTimelineSection(out, t);
    PageEnd(out);
}

}  // namespace plugincheck
