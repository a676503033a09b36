// The lines a check group's child process writes to the checker, one event
// a line, flushed at once so that a crash loses nothing written before it:
//   @stage NAME                      a check starts
//   @call WHAT                       a call into the plugin starts
//   @box CAPTION <US> TEXT           a modal box was recorded and closed
//   @result NAME <US> STATUS <US> REASON <US> FIGURE
//   @done                            every stage ran
// <US> is the unit separator 0x1F; fields never hold it or a line break.
// Any other line is what the plugin or its runtime wrote (on a crash, the
// runtime's last words).
#pragma once

#include <string>
#include <vector>

#include "checkresult.h"

// ---- Child side ----
void EmitStage(const std::string& name);
void EmitCall(const std::string& what);
void EmitBox(const RecordedBox& box);
void EmitResult(const CheckResult& result);
void EmitDone();

// ---- Checker side ----
struct GroupReport {
    std::vector<CheckResult> results;  // in the order reported, boxes attached
    std::string openStage;             // a stage that started and reported nothing
    std::string lastCall;              // the last call started in the open stage
    std::vector<RecordedBox> openBoxes;  // boxes recorded in the open stage
    std::vector<std::string> otherLines;
    bool done = false;
};

GroupReport ParseGroupOutput(const std::vector<std::string>& lines);
