#include "callchecks.h"

#include <map>
#include <set>

#include "hosttext/hextext.h"

namespace plugincheck {

namespace {

std::string StackFix(const EntryInfo& info, int removed) {
    std::string text = std::string(info.name) + " removed " + std::to_string(removed) + " bytes, the contract says " +
                       std::to_string(info.argBytes);
    if (removed == 0 && info.argBytes > 0) return text + ": it looks like cdecl; declare it __stdcall (KIT_CALL)";
    return text + ": its argument list differs from the contract's; declare it with the interface header's type";
}

// AL is 0 and exactly one of the upper bytes holds 1 or 0xFF: a boolean
// returned in the wrong byte. Anything else up there is the undefined rest of
// EAX, which the contract allows.
bool TrueOutsideAl(uint32_t eax) {
    int set = 0;
    bool looksBoolean = false;
    for (int shift = 8; shift < 32; shift += 8) {
        uint32_t byte = (eax >> shift) & 0xFF;
        if (byte == 0) continue;
        ++set;
        looksBoolean = byte == 0x01 || byte == 0xFF;
    }
    return set == 1 && looksBoolean;
}

std::string Kilobytes(size_t bytes) { return std::to_string((bytes + 1023) / 1024) + " KB"; }

}  // namespace

Verdict JudgeStackBytes(const std::vector<LoggedCall>& calls) {
    std::map<Entry, std::set<int>> removedBy;
    int measured = 0;
    for (const LoggedCall& call : calls)
        if (call.outcome.returned) {
            removedBy[call.entry].insert(call.outcome.bytesRemoved);
            ++measured;
        }
    if (measured == 0) return MakeVerdict(CheckStatus::Skipped, "no call returned normally");
    std::string figure, problems;
    for (const auto& [entry, removed] : removedBy) {
        const EntryInfo& info = InfoOf(entry);
        for (int bytes : removed) {
            AppendItem(figure, std::string(info.name) + " " + std::to_string(bytes), ", ");
            if (bytes != info.argBytes) AppendItem(problems, StackFix(info, bytes));
        }
    }
    figure += " (" + std::to_string(measured) + " calls)";
    if (!problems.empty()) return MakeVerdict(CheckStatus::Fail, problems, figure);
    return MakeVerdict(CheckStatus::Pass, "every call removed the contract's bytes", figure);
}

Verdict JudgeBooleans(const std::vector<LoggedCall>& calls) {
    std::string figure, failures, warnings;
    std::set<std::string> seen;
    for (const LoggedCall& call : calls) {
        const EntryInfo& info = InfoOf(call.entry);
        if (info.result != EntryResult::Boolean || !call.outcome.returned) continue;
        uint32_t eax = call.outcome.eax, al = eax & 0xFF;
        std::string line = std::string(info.name) + " AL " + hosttext::Hex(al, 2) + " (EAX " + hosttext::Hex(eax, 8) + ")";
        if (!seen.insert(line).second) continue;
        AppendItem(figure, line, ", ");
        if (al == 0 && TrueOutsideAl(eax))
            AppendItem(failures, std::string(info.name) + " leaves AL 0 (false) but EAX " + hosttext::Hex(eax, 8) +
                                     ": its true lies outside AL, a host reads false; return a one-byte boolean");
        else if (al > 1)
            AppendItem(warnings, std::string(info.name) + " returns AL " + hosttext::Hex(al, 2) +
                        ": reads as true, but the contract's true is 1");
    }
    if (figure.empty()) return MakeVerdict(CheckStatus::Skipped, "no boolean entry point returned");
    if (!failures.empty()) return MakeVerdict(CheckStatus::Fail, failures, figure);
    if (!warnings.empty()) return MakeVerdict(CheckStatus::Warning, warnings, figure);
    return MakeVerdict(CheckStatus::Pass, "booleans are 1 or 0 in AL", figure);
}

Verdict JudgeStackDepth(const std::vector<LoggedCall>& calls) {
    const LoggedCall* deepest = nullptr;
    for (const LoggedCall& call : calls) {
        if (!call.outcome.returned && call.outcome.failure.code == EXCEPTION_STACK_OVERFLOW)
            return MakeVerdict(CheckStatus::Fail,
                               call.what + " overflowed the stack: a host's thread has " + Kilobytes(kHostStackReserve) +
                                   "; put large buffers on the heap (std::vector, new) instead of in local variables, "
                                   "and bound any recursion",
                               DescribeCallOutcome(call.outcome));
        if (deepest == nullptr || call.traces.stackUsed > deepest->traces.stackUsed) deepest = &call;
    }
    if (deepest == nullptr) return MakeVerdict(CheckStatus::Skipped, "no call was made");
    std::string figure = "deepest " + Kilobytes(deepest->traces.stackUsed) + " in " + deepest->what + " (" +
                         std::to_string(calls.size()) + " calls, reserve " + Kilobytes(kHostStackReserve) + ")";
    if (deepest->traces.stackUsed > kHostStackReserve / 4)
        return MakeVerdict(CheckStatus::Warning,
                           deepest->what + " used " + Kilobytes(deepest->traces.stackUsed) +
                               " of stack, more than a quarter of a host's " + Kilobytes(kHostStackReserve) +
                               ", which the host's own frames share; move large buffers to the heap",
                           figure);
    return MakeVerdict(CheckStatus::Pass, "every call within a quarter of a host's stack", figure);
}

Verdict JudgeThreadQueue(const std::vector<LoggedCall>& calls) {
    std::string problems;
    size_t left = 0;
    for (const LoggedCall& call : calls) {
        std::string names;
        for (UINT message : call.traces.threadMessages) {
            char buffer[24];
            AppendItem(names, ThreadMessageName(message, buffer), ", ");
        }
        if (names.empty()) continue;
        left += call.traces.threadMessages.size();
        AppendItem(problems, call.what + " left " + names);
    }
    std::string figure = std::to_string(calls.size()) + " calls looked at, " + std::to_string(left) + " messages left";
    if (!problems.empty())
        return MakeVerdict(CheckStatus::Fail,
                           problems + " in the host's queue: a host's loop ends at WM_QUIT and takes every message "
                                      "posted to its thread as its own; post to the plugin's own window instead "
                                      "(PostMessage with its handle) and never call PostQuitMessage",
                           figure);
    return MakeVerdict(CheckStatus::Pass, "no message posted to the host's thread", figure);
}

}  // namespace plugincheck
