#include "groupprotocol.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "outputring.h"
#include "plugincheck/desktop/boxcost.h"

namespace plugincheck {

namespace {

constexpr char kSeparator = '\x1f';

std::string LineField(std::string text) {
    for (char& c : text)
        if (c == kSeparator || c == '\r' || c == '\n') c = ' ';
    return text;
}

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == kSeparator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

bool StartsWith(const std::string& line, const char* prefix, std::string& rest) {
    std::string p(prefix);
    if (line.compare(0, p.size(), p) != 0) return false;
    rest = line.substr(p.size());
    return true;
}

}  // namespace

void WriteOutput(const char* bytes, size_t length) noexcept {
    if (WriteToRing(bytes, length)) return;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, static_cast<DWORD>(length), &written, nullptr);
}

void EndChild(const char* what, const char* cure, unsigned code) noexcept {
    char line[512];
    int length = std::snprintf(line, sizeof line, "@ended %s%c%s\n", what, kSeparator, cure);
    if (length < 0) length = 0;
    if (static_cast<size_t>(length) >= sizeof line) {
        length = sizeof line - 1;
        line[length - 1] = '\n';  // cut, still a line of its own
    }
    WriteOutput(line, static_cast<size_t>(length));
    TerminateProcess(GetCurrentProcess(), code);
    for (;;) {
    }
}

void EmitLine(const std::string& line) {
    std::string out = line + "\n";
    WriteOutput(out.data(), out.size());
}

void EmitStage(const std::string& name) { EmitLine("@stage " + LineField(name)); }
void EmitCall(const std::string& what) { EmitLine("@call " + LineField(what)); }

namespace {
thread_local std::vector<std::string> announcedCalls;
const std::string kNoCall;
}  // namespace

AnnouncedCall::AnnouncedCall(const std::string& what) {
    EmitCall(what);
    announcedCalls.push_back(what);
}

AnnouncedCall::~AnnouncedCall() {
    if (!announcedCalls.empty()) announcedCalls.pop_back();
    EmitReturned();
}

const std::string& CallInProgress() noexcept { return announcedCalls.empty() ? kNoCall : announcedCalls.back(); }
void EmitReturned() { EmitLine("@returned"); }
void EmitBox(const ClosedBox& box) { EmitLine("@box " + LineField(box.caption) + kSeparator + LineField(box.text)); }
void EmitBoxGone() { EmitLine("@boxgone"); }
void EmitDone() { EmitLine("@done"); }
void EmitRefused(const std::string& reason) { EmitLine("@refused " + LineField(reason)); }
void EmitCallback(const std::string& call) { EmitLine("@callback " + LineField(call)); }
void EmitStateNote(const StateNote& note) { EmitLine("@state " + LineField(note.check) + kSeparator + LineField(note.reason)); }

void EmitResult(const CheckResult& r) {
    EmitLine("@result " + LineField(r.name) + kSeparator + StatusName(r.status()) + kSeparator + LineField(r.verdict.reason) +
              kSeparator + LineField(r.verdict.figure) + kSeparator + std::to_string(r.durationMs));
}

bool OpenCalls::OnLine(const std::string& line, unsigned long nowMs) {
    std::string rest;
    if (StartsWith(line, "@call ", rest)) {
        calls_.push_back({rest, nowMs});
        return true;
    }
    if (line != "@returned") return false;
    if (!calls_.empty()) calls_.pop_back();
    return true;
}

std::string OpenCalls::Describe() const {
    std::string chain;
    for (const Open& call : calls_) chain += (chain.empty() ? "" : " > ") + call.what;
    return chain;
}

GroupReport ParseGroupOutput(const std::vector<std::string>& lines) {
    GroupReport report;
    OpenCalls open;
    std::string lastStarted;
    for (const std::string& line : lines) {
        std::string rest;
        if (open.OnLine(line, 0)) {
            if (StartsWith(line, "@call ", rest)) lastStarted = rest;
            report.callOpen = !open.empty();
            report.lastCall = report.callOpen ? open.Describe() : lastStarted;
        } else if (StartsWith(line, "@stage ", rest)) {
            report.openStage = rest;
            open.Clear();
            lastStarted.clear();
            report.lastCall.clear();
            report.callOpen = false;
            report.openBoxes.clear();
            report.openCallbacks.clear();
            report.openStateNotes.clear();
        } else if (StartsWith(line, "@callback ", rest)) {
            report.openCallbacks.push_back(rest);
        } else if (StartsWith(line, "@state ", rest)) {
            std::vector<std::string> f = SplitFields(rest);
            report.openStateNotes.push_back({f[0], f.size() > 1 ? f[1] : ""});
        } else if (StartsWith(line, "@box ", rest)) {
            std::vector<std::string> f = SplitFields(rest);
            report.openBoxes.push_back({f[0], f.size() > 1 ? f[1] : ""});
        } else if (StartsWith(line, "@result ", rest)) {
            std::vector<std::string> f = SplitFields(rest);
            CheckResult r;
            r.name = f[0];
            if (f.size() < 5 || !ParseStatus(f[1], r.verdict.status)) {
                report.otherLines.push_back(line);
                continue;
            }
            r.verdict.reason = f[2];
            r.verdict.figure = f[3];
            r.durationMs = std::atol(f[4].c_str());
            r.boxes = std::move(report.openBoxes);
            r.callbacks = std::move(report.openCallbacks);
            r.stateNotes = std::move(report.openStateNotes);
            report.openBoxes.clear();
            report.openCallbacks.clear();
            report.openStateNotes.clear();
            report.results.push_back(std::move(r));
            report.openStage.clear();
            open.Clear();
            lastStarted.clear();
            report.lastCall.clear();
            report.callOpen = false;
        } else if (StartsWith(line, "@refused ", rest)) {
            report.refused = rest;
        } else if (StartsWith(line, "@ended ", rest)) {
            std::vector<std::string> f = SplitFields(rest);
            report.endedWhat = f[0];
            report.endedCure = f.size() > 1 ? f[1] : "";
        } else if (line == "@done") {
            report.done = true;
        } else if (!line.empty() && line != "@boxgone") {  // a box's end is the watchdog's alone
            report.otherLines.push_back(line);
        }
    }
    return report;
}

unsigned long UntilPast(unsigned long sinceMs, unsigned long limitMs, unsigned long nowMs) noexcept {
    unsigned long passed = nowMs - sinceMs;
    return passed > limitMs ? 0 : limitMs - passed + 1;
}

unsigned long CallWatchdog::MsUntilCallDue(unsigned long nowMs) const noexcept {
    if (boxesOpen_ != 0) return UntilPast(boxSince_, kBoxCloseLimitMs, nowMs);
    long boxCost = boxCostMs_ != nullptr ? boxCostMs_->load() : -1;
    unsigned long due = UntilPast(open_.outermostSince(), limitMs_ + SlowDesktopAllowanceMs(boxCost), nowMs);
    constexpr unsigned long kAskAgainMs = 20;
    return due == 0 && boxCost == kBoxCostUnknown ? kAskAgainMs : due;
}

unsigned long CallWatchdog::MsUntilDue(unsigned long nowMs) const noexcept {
    unsigned long due = INFINITE;
    if (!open_.empty()) due = MsUntilCallDue(nowMs);
    if (silenceLimitMs_ != 0) due = std::min(due, UntilPast(lastLineAt_, silenceLimitMs_, nowMs));
    return due;
}

void CallWatchdog::OnLine(const std::string& line, unsigned long nowMs) {
    lastLineAt_ = nowMs;
    if (open_.OnLine(line, nowMs)) return;
    if (line.compare(0, 5, "@box ") == 0) {
        if (boxesOpen_++ == 0) boxSince_ = nowMs;
    } else if (line == "@boxgone") {
        if (boxesOpen_ != 0 && --boxesOpen_ == 0) open_.Postpone(nowMs - boxSince_);
    } else if (line.compare(0, 7, "@stage ") == 0 || line.compare(0, 8, "@result ") == 0) {
        open_.Clear();
        boxesOpen_ = 0;
    }
}

}  // namespace plugincheck
