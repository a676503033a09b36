// The lines a check group's child process writes to the checker, one event
// a line, flushed at once so that a crash loses nothing written before it:
//   @stage NAME                      a check starts
//   @call WHAT                       a call into the plugin starts
//   @returned                        that call came back (normally or with a failure)
//   @box CAPTION <US> TEXT           a modal box was recorded and closed
//   @callback CALL                   the plugin called back (with --verbose only), decoded
//   @state CHECK <US> REASON         a call broke the processor state (the first time for that rule)
//   @result NAME <US> STATUS <US> REASON <US> FIGURE <US> MILLISECONDS
//   @done                            every check ran
// <US> is the unit separator 0x1F; fields never hold it or a line break.
// Any other line is what the plugin or its runtime wrote (on a crash, the
// runtime's last words).
#pragma once

#include <string>
#include <vector>

#include "checkresult.h"

namespace plugincheck {

// ---- Child side ----
void EmitStage(const std::string& name);
void EmitCall(const std::string& what);
void EmitReturned();
void EmitBox(const ClosedBox& box);
void EmitCallback(const std::string& call);
void EmitStateNote(const StateNote& note);
void EmitResult(const CheckResult& result);
void EmitDone();
// A line of the child's own (the soak's figures, the bench's table), written
// at once like every line above.
void EmitLine(const std::string& line);
// Bytes that end in their own line break, written at once without allocating
// anything: for an exception filter, where the heap may be what broke.
void WriteOutput(const char* bytes, size_t length) noexcept;

// Announces a call for its lifetime: the checker's watchdog times it.
class AnnouncedCall {
public:
    explicit AnnouncedCall(const std::string& what) { EmitCall(what); }
    ~AnnouncedCall() { EmitReturned(); }
    AnnouncedCall(const AnnouncedCall&) = delete;
    AnnouncedCall& operator=(const AnnouncedCall&) = delete;
};

// ---- Checker side ----
struct GroupReport {
    std::vector<CheckResult> results;  // in the order reported, boxes attached
    std::string openStage;             // a stage that started and reported nothing
    std::string lastCall;              // the last call started in the open stage
    std::vector<ClosedBox> openBoxes;  // boxes recorded in the open stage
    std::vector<std::string> openCallbacks;
    std::vector<StateNote> openStateNotes;
    std::vector<std::string> otherLines;
    bool done = false;
};

GroupReport ParseGroupOutput(const std::vector<std::string>& lines);

// Times the call the child announced last: overdue once it has been open
// longer than the limit.
class CallWatchdog {
public:
    explicit CallWatchdog(unsigned long limitMs) : limitMs_(limitMs) {}
    void OnLine(const std::string& line, unsigned long nowMs);
    bool Overdue(unsigned long nowMs) const noexcept { return open_ && nowMs - openedAt_ > limitMs_; }
    const std::string& openCall() const noexcept { return call_; }

private:
    unsigned long limitMs_;
    bool open_ = false;
    unsigned long openedAt_ = 0;
    std::string call_;
};

}  // namespace plugincheck
