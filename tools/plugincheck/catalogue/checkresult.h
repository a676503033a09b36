// One check's outcome. A check's body gives a verdict (status, reason,
// figure); the runner turns it into a result under the name of the check's
// row, so a result never carries a name that no row has.
#pragma once

#include <string>
#include <vector>

namespace plugincheck {

// In the order the reports count them.
enum class CheckStatus { Pass, Warning, Fail, Crashed, Hung, Skipped };
constexpr int kStatusCount = 6;
constexpr CheckStatus StatusAt(int index) noexcept { return static_cast<CheckStatus>(index); }

const char* StatusName(CheckStatus status);
bool ParseStatus(const std::string& name, CheckStatus& status);
// Fail, Crashed and Hung make the run fail; Warning does not.
bool FailsRun(CheckStatus status) noexcept;

// A modal box the plugin opened during a check, recorded and closed.
struct ClosedBox {
    std::string caption;
    std::string text;
};

struct Verdict {
    CheckStatus status = CheckStatus::Skipped;
    std::string reason;  // why it passed or failed, with the fix where one is known
    std::string figure;  // what was measured
};

Verdict MakeVerdict(CheckStatus status, std::string reason, std::string figure = {});

// A broken processor state the probe saw during a check (statewatch.h): the
// state row it belongs to and that row's reason.
struct StateNote {
    std::string check;
    std::string reason;
};

struct CheckResult {
    std::string name;  // the row's kebab-case name, see checkcatalogue.h
    Verdict verdict;
    std::vector<ClosedBox> boxes;
    std::vector<std::string> callbacks;  // decoded, with --verbose
    std::vector<StateNote> stateNotes;   // judged by the state rows, whichever group they ran in
    std::string neededBy;   // set when the filters left it out but a chosen check needs it
    std::string reproduce;  // for a check that failed: the one command that runs it again
    std::string seenIn;     // a state row failed by a breach in this other check's calls: both run again
    std::string endedIn;    // crashed or hung: the call the plugin's process ended in ("DLLShow"), if one was open
    long durationMs = 0;
    CheckStatus status() const noexcept { return verdict.status; }
};

// Appends `item` to a list, `separator` between two.
void AppendItem(std::string& list, const std::string& item, const char* separator = "; ");
// The first of several problems, and how many more there were.
std::string FirstOfMany(const std::vector<std::string>& problems);
// A list made with AppendItem (items between "; " or ", ") cut after the
// items that fit in `limit` characters, with a count of those left out: one
// report line stays readable however many calls failed.
std::string ShortenedList(const std::string& list, size_t limit);
constexpr size_t kReasonLimit = 500;  // room for a crash, the process's last words and the cure
constexpr size_t kFigureLimit = 240;

}  // namespace plugincheck
