#include "staterules/staterules.h"

#include "hosttext/hextext.h"

namespace staterules {

namespace {

using probes::ProcessorState;

// A register or a word of the state, compared and shown in as many hex
// digits as it has.
template <auto Field>
bool Changed(const ProcessorState& before, const ProcessorState& after) {
    return before.*Field != after.*Field;
}

template <auto Field>
std::string Values(const ProcessorState& before, const ProcessorState& after) {
    constexpr int digits = 2 * static_cast<int>(sizeof(ProcessorState{}.*Field));
    return hosttext::Hex(after.*Field, digits) + ", the caller had " + hosttext::Hex(before.*Field, digits);
}

bool DirectionSet(const ProcessorState&, const ProcessorState& after) { return after.directionFlag; }
std::string DirectionSeen(const ProcessorState&, const ProcessorState&) { return "set, the caller had it clear"; }

bool X87Left(const ProcessorState& before, const ProcessorState& after) {
    return (after.x87InUse & ~before.x87InUse) != 0;
}
std::string X87Seen(const ProcessorState& before, const ProcessorState& after) {
    int left = 0;
    for (unsigned bits = after.x87InUse & ~before.x87InUse; bits != 0; bits &= bits - 1) ++left;
    return "holding " + std::to_string(left) + " value(s) (tag bits " + hosttext::Hex(after.x87InUse, 2) + ", the caller had " +
           hosttext::Hex(before.x87InUse, 2) + ")";
}

bool WroteAboveArguments(const ProcessorState&, const ProcessorState& after) { return after.aboveArgumentsWritten != 0; }
std::string AboveArgumentsSeen(const ProcessorState&, const ProcessorState& after) {
    std::string words;
    for (int i = 0; i < 16; ++i)
        if (after.aboveArgumentsWritten & (1u << i)) words += (words.empty() ? "+" : ", +") + std::to_string(4 * i);
    return "written at " + words + " bytes above the arguments (the canary there was overwritten)";
}

#define KEEP_REGISTER(name)                                                                                   \
    name " belongs to the caller in stdcall: save it and put it back before returning (push and pop around "  \
         "hand-written assembly; a compiler does it for every function it declares)"

const std::vector<StateRuleInfo> kRules = {
    {StateRule::Ebx, "ebx", "keeps-ebx", "EBX",
     "EBX as the caller had it after every call", &Changed<&ProcessorState::ebx>, &Values<&ProcessorState::ebx>,
     KEEP_REGISTER("EBX")},
    {StateRule::Esi, "esi", "keeps-esi", "ESI",
     "ESI as the caller had it after every call", &Changed<&ProcessorState::esi>, &Values<&ProcessorState::esi>,
     KEEP_REGISTER("ESI")},
    {StateRule::Edi, "edi", "keeps-edi", "EDI",
     "EDI as the caller had it after every call", &Changed<&ProcessorState::edi>, &Values<&ProcessorState::edi>,
     KEEP_REGISTER("EDI")},
    {StateRule::Ebp, "ebp", "keeps-ebp", "EBP",
     "EBP as the caller had it after every call", &Changed<&ProcessorState::ebp>, &Values<&ProcessorState::ebp>,
     KEEP_REGISTER("EBP")},
    {StateRule::DirectionFlag, "df", "direction-flag-clear", "the direction flag",
     "the direction flag clear after every call", &DirectionSet, &DirectionSeen,
     "the caller's string copies (memcpy, memset) would run backwards; clear it (cld) before returning"},
    {StateRule::ExceptionChain, "fs0", "exception-chain-kept", "FS:[0]",
     "FS:[0] as the caller had it after every call", &Changed<&ProcessorState::exceptionChain>,
     &Values<&ProcessorState::exceptionChain>,
     "an exception-registration record was left on the chain; take every record off (FS:[0] back to the one "
     "before it) before returning, also on the way out of a handler"},
    {StateRule::X87Stack, "x87stack", "x87-stack-empty", "the x87 register stack",
     "the x87 register stack empty after every call", &X87Left, &X87Seen,
     "no entry point, window procedure or DllMain returns a floating-point value, so the stack must be empty on "
     "return; pop what you load (fstp), and declare every function with the type it has"},
    {StateRule::CallerStack, "stack", "caller-stack-kept", "the caller's stack",
     "the caller's stack above the arguments untouched after every call", &WroteAboveArguments, &AboveArgumentsSeen,
     "a callee owns its arguments, not the words above them (the caller's locals and saved registers): declare "
     "every entry point with the contract's arguments, and write through no argument's address beyond the argument"},
    {StateRule::X87ControlWord, "x87cw", "host-floating-point-state", "the x87 control word",
     "the x87 control word as the caller had it after every call",
     &Changed<&ProcessorState::x87Control>, &Values<&ProcessorState::x87Control>,
     "a changed precision, rounding or mask changes the host's arithmetic: take the runtime's floating-point "
     "step, zephyra::AtBoundary around each entry point (in C KitEnterPluginCode/KitLeavePluginCode)"},
    {StateRule::Mxcsr, "mxcsr", "host-floating-point-state", "MXCSR", "MXCSR as the caller had it after every call",
     &Changed<&ProcessorState::mxcsr>, &Values<&ProcessorState::mxcsr>,
     "the SSE rounding, masks and flags are the host's, and the runtime's floating-point step keeps the x87 word "
     "only: code that changes MXCSR saves it and loads it back (ldmxcsr) before returning"},
};

#undef KEEP_REGISTER

}  // namespace

const std::vector<StateRuleInfo>& StateRules() { return kRules; }

const StateRuleInfo& RuleInfo(StateRule rule) {
    for (const StateRuleInfo& info : kRules)
        if (info.rule == rule) return info;
    return kRules.front();
}

const StateRuleInfo* RuleOfToken(const std::string& token) {
    for (const StateRuleInfo& info : kRules)
        if (token == info.token) return &info;
    return nullptr;
}

}  // namespace staterules
