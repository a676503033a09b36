// The processor state a call into the plugin must leave as its caller had
// it, one rule a row: the registers the callee keeps, the direction flag,
// the exception chain and the x87 register stack; and the host's
// floating-point words, the x87 control word and MXCSR (judged together in
// the floating-point row, group_fpstate.cpp). Each rule compares the
// state the probe found before the call with what the callee left, and
// carries the cure. The checker's state rows (a row a rule), its soak and
// probed calls, and the recording plugin all read this one table; a session
// names a broken rule by its token.
#pragma once

#include <string>
#include <vector>

#include "probes/stateprobe.h"

namespace staterules {

enum class StateRule { Ebx, Esi, Edi, Ebp, DirectionFlag, ExceptionChain, X87Stack, CallerStack, X87ControlWord, Mxcsr };

struct StateRuleInfo {
    StateRule rule;
    const char* token;        // in a session's "broke" line: "ebx", "df", "x87cw"
    const char* check;        // its row (group "state"; "fpstate" for the two words), where every breach of it is reported
    const char* what;         // "EBX", "the direction flag"
    const char* kept;         // the row's reason when every call kept it
    bool (*broken)(const probes::ProcessorState& before, const probes::ProcessorState& after);
    // what follows `what`: "0x00000000, the caller had 0x5EB05EB0"
    std::string (*seen)(const probes::ProcessorState& before, const probes::ProcessorState& after);
    const char* cure;
};

const std::vector<StateRuleInfo>& StateRules();
const StateRuleInfo& RuleInfo(StateRule rule);
// The rule a session's token names; null for no rule's.
const StateRuleInfo* RuleOfToken(const std::string& token);

// False when no rule can be broken: every field a rule judges is as the
// caller had it and the direction flag is clear, as after nearly every call.
// Decided without the table, for callers that judge every call of a show.
inline bool MayBreakARule(const probes::ProcessorState& before, const probes::ProcessorState& after) noexcept {
    return after.directionFlag || before.ebx != after.ebx || before.esi != after.esi || before.edi != after.edi ||
           before.ebp != after.ebp || before.exceptionChain != after.exceptionChain ||
           before.x87InUse != after.x87InUse || before.x87Control != after.x87Control || before.mxcsr != after.mxcsr ||
           after.aboveArgumentsWritten != 0;
}

}  // namespace staterules
