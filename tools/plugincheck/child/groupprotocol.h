// The lines a check group's child process writes to the checker, one event
// a line, each written at once so that a crash loses nothing written before
// it (into the output ring the checker gave the child, outputring.h; into
// standard output in a child started by hand):
//   @stage NAME                      a check starts
//   @call WHAT                       a call into the plugin (or a turn of the message
//                                    loop, which runs the plugin's window procedure) starts
//   @returned                        the innermost open call came back (normally or with a
//                                    failure); calls nest when a callback calls in again
//   @box CAPTION <US> TEXT           a modal box was recorded and answered
//   @boxgone                         the box answered last has closed: the time between is
//                                    the box's, not the call's
//   @callback CALL                   the plugin called back (with --verbose only), decoded
//   @state CHECK <US> REASON         a call broke the processor state (the first time for that rule)
//   @result NAME <US> STATUS <US> REASON <US> FIGURE <US> MILLISECONDS
//   @refused REASON                  the run cannot be done at all (a session the plugin
//                                    cannot play), said in one line
//   @ended WHAT <US> CURE            the child ends itself: what the plugin did that it
//                                    cannot go on after (the open call names where)
//   @done                            every check ran
// <US> is the unit separator 0x1F; fields never hold it or a line break.
// Any other line in the ring is the child's own (the soak's figures, the
// bench's table, a fault outside every guarded call). What the plugin or its
// runtime writes to standard output or error never comes here: it is the
// child's pipe, kept apart (childprocess.h).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "plugincheck/catalogue/checkresult.h"

namespace plugincheck {

// ---- Child side ----
void EmitStage(const std::string& name);
void EmitCall(const std::string& what);
void EmitReturned();
void EmitBox(const ClosedBox& box);
void EmitBoxGone();
void EmitCallback(const std::string& call);
void EmitStateNote(const StateNote& note);
void EmitResult(const CheckResult& result);
void EmitRefused(const std::string& reason);
void EmitDone();
// A line of the child's own (the soak's figures, the entry costs' table), written
// at once like every line above.
void EmitLine(const std::string& line);
// Bytes that end in their own line break, written at once without allocating
// anything: for an exception filter, where the heap may be what broke.
void WriteOutput(const char* bytes, size_t length) noexcept;
// Writes @ended and ends the child's process with `code` at once, allocating
// nothing: for a heap the plugin broke, or an end it asked for itself.
[[noreturn]] void EndChild(const char* what, const char* cure, unsigned code) noexcept;

// Announces a call for its lifetime: the checker's watchdog times it.
class AnnouncedCall {
public:
    explicit AnnouncedCall(const std::string& what);
    ~AnnouncedCall();
    AnnouncedCall(const AnnouncedCall&) = delete;
    AnnouncedCall& operator=(const AnnouncedCall&) = delete;
};

// The innermost call announced on this thread that has not returned yet
// ("DLLSendData(1, 0, 255, 0, \"Kanal\")"), or empty: for judgements made
// inside a callback, which name the call the plugin made it from.
const std::string& CallInProgress() noexcept;

// ---- Checker side ----

// Milliseconds from `nowMs` until more than `limitMs` have passed since
// `sinceMs` (0 once they have): how long to sleep before a limit comes due.
unsigned long UntilPast(unsigned long sinceMs, unsigned long limitMs, unsigned long nowMs) noexcept;

// The calls a child has announced and not yet seen return, outermost first.
class OpenCalls {
public:
    // Reads one protocol line; true when it was a @call or @returned.
    bool OnLine(const std::string& line, unsigned long nowMs);
    void Clear() noexcept { calls_.clear(); }
    bool empty() const noexcept { return calls_.empty(); }
    // When the outermost open call was announced.
    unsigned long outermostSince() const noexcept { return calls_.empty() ? 0 : calls_.front().since; }
    // Moves every open call's start `ms` later: time that was not the calls'.
    void Postpone(unsigned long ms) noexcept {
        for (Open& call : calls_) call.since += ms;
    }
    // "DLLSendMessage(...)", or with calls inside it "DLLShow > CallbackSendMessage > ...".
    std::string Describe() const;

private:
    struct Open {
        std::string what;
        unsigned long since;
    };
    std::vector<Open> calls_;
};

struct GroupReport {
    std::vector<CheckResult> results;  // in the order reported, boxes attached
    std::string openStage;             // a stage that started and reported nothing
    std::string lastCall;              // the open stage's calls still open at the end, else its last one
    bool callOpen = false;             // lastCall had not returned
    std::vector<ClosedBox> openBoxes;  // boxes recorded in the open stage
    std::vector<std::string> openCallbacks;
    std::vector<StateNote> openStateNotes;
    std::vector<std::string> otherLines;
    std::string refused;
    std::string endedWhat, endedCure;  // the child's @ended
    bool done = false;
};

GroupReport ParseGroupOutput(const std::vector<std::string>& lines);

// A box of the plugin's that the checker answered and that has not closed
// within this is the plugin's hang. Closing a box answered at once takes a
// few milliseconds, about 2 s where Wine waits for a window manager that is
// not there.
constexpr unsigned long kBoxCloseLimitMs = 10000;

// Times every call the child announced: overdue once one has been open
// longer than the call limit (the outermost is the oldest). A box of the
// plugin's stands open on the user's time, not the call's: from its @box to
// its @boxgone the calls' clock stands still, and only the box's own limit
// runs. With a silence limit it is also overdue when the child has written
// nothing for that long, in a call or between calls.
class CallWatchdog {
public:
    explicit CallWatchdog(unsigned long limitMs, unsigned long silenceLimitMs = 0)
        : limitMs_(limitMs), silenceLimitMs_(silenceLimitMs) {}
    void OnLine(const std::string& line, unsigned long nowMs);
    bool CallOverdue(unsigned long nowMs) const noexcept { return !open_.empty() && MsUntilCallDue(nowMs) == 0; }
    bool Silent(unsigned long nowMs) const noexcept { return silenceLimitMs_ != 0 && nowMs - lastLineAt_ > silenceLimitMs_; }
    // How long from `nowMs` until CallOverdue or Silent turns true, if
    // nothing is written before; INFINITE when neither can.
    unsigned long MsUntilDue(unsigned long nowMs) const noexcept;
    // The open calls, outermost first.
    std::string openCall() const { return open_.Describe(); }
    void Start(unsigned long nowMs) noexcept { lastLineAt_ = nowMs; }
    // The desktop's box cost as the checker measures it (desktop/boxcost.h):
    // on a slow desktop every call is given its allowance more; while it is
    // still measured, a call past the limit waits for the answer.
    void WatchDesktop(const std::atomic<long>* boxCostMs) noexcept { boxCostMs_ = boxCostMs; }

private:
    unsigned long MsUntilCallDue(unsigned long nowMs) const noexcept;

    unsigned long limitMs_;
    unsigned long silenceLimitMs_;
    unsigned long lastLineAt_ = 0;
    OpenCalls open_;
    const std::atomic<long>* boxCostMs_ = nullptr;
    unsigned boxesOpen_ = 0;
    unsigned long boxSince_ = 0;
};

}  // namespace plugincheck
