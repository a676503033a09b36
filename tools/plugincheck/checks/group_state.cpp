// Group "state": the processor state a host has around its calls. The
// plugin goes through a whole road (load, the texts, create and start, show,
// turns of the message loop, its panel worked, channel data, every message,
// destroy, unload), every call probed with sentinel values in the registers
// it must keep; a row a rule of staterules.h then judges every call of it.
// The other groups probe their calls too, so a broken state never reaches
// the checker's own code there.
#include "probedroad.h"
#include "plugincheck/harness/statewatch.h"

namespace plugincheck {

namespace {

using StateGroupState = EveryMessageRoadState;

template <StateRule Rule>
Verdict Judge(StateGroupState& s) {
    DriveEveryMessageRoadOnce(s);
    return JudgeStateRule(Rule);
}

// The four registers a callee keeps share their why and their cure.
#define PLUGINCHECK_KEEPS_REGISTER(reg)                                                                       \
    "stdcall leaves " reg " to the caller: the host's compiled code keeps its own values there across the "  \
    "call and goes on with whatever the plugin left, failing far from the plugin",                            \
    "hand-written assembly or a naked function pushes " reg " before it uses it and pops it before `ret`; "   \
    "declare every function with the type it has, so that the compiler saves it"

constexpr CheckRow<StateGroupState> kStateRows[] = {
    {"keeps-ebx", "every call into the plugin (load, entry points, window procedures, unload) returns with EBX as the caller had it",
     PLUGINCHECK_KEEPS_REGISTER("EBX"), "", &Judge<StateRule::Ebx>},
    {"keeps-esi", "every call into the plugin returns with ESI as the caller had it",
     PLUGINCHECK_KEEPS_REGISTER("ESI"), "", &Judge<StateRule::Esi>},
    {"keeps-edi", "every call into the plugin returns with EDI as the caller had it",
     PLUGINCHECK_KEEPS_REGISTER("EDI"), "", &Judge<StateRule::Edi>},
    {"keeps-ebp", "every call into the plugin returns with EBP as the caller had it",
     PLUGINCHECK_KEEPS_REGISTER("EBP"), "", &Judge<StateRule::Ebp>},
    {"direction-flag-clear", "every call into the plugin returns with the direction flag clear",
     "the convention has the direction flag clear at every call and return: with it set, the host's string copies "
     "(`memcpy`, `memset`) run backwards over its memory",
     "clear it (`cld`) before returning from code that sets it (`std`)",
     "", &Judge<StateRule::DirectionFlag>},
    {"exception-chain-kept", "every call into the plugin returns with FS:[0], the exception chain, as the caller had it",
     "FS:[0] heads the thread's chain of exception handlers: a record left on it lies in a stack frame that is "
     "gone, and the host's next exception runs whatever is there as a handler",
     "take every exception-registration record off before returning, also on the way out of a handler: FS:[0] back "
     "to the record before it",
     "", &Judge<StateRule::ExceptionChain>},
    {"x87-stack-empty", "every call into the plugin returns with the x87 register stack empty",
     "no entry point, window procedure or `DllMain` returns a floating-point value: a value left on the x87 stack "
     "fills it, and the host's own floating-point code then overflows it and computes NaNs",
     "pop what you load (`fstp`), and declare every function with the type it has (a function called as `void` "
     "that returns a `double` leaves its result on the stack)",
     "", &Judge<StateRule::X87Stack>},
    {"caller-stack-kept", "every call into the plugin leaves the caller's stack just above its arguments as it was",
     "the words above a stdcall call's arguments are the caller's frame: its locals, saved registers and return "
     "address; a plugin that writes there changes the host's variables, and the host fails after the call far from "
     "the plugin",
     "define each entry point with exactly the arguments `<zephyra/plugininterface.h>` declares, and never write "
     "through the address of an argument beyond the argument itself",
     "", &Judge<StateRule::CallerStack>},
};

#undef PLUGINCHECK_KEEPS_REGISTER

}  // namespace

const CheckGroup& StateGroup() {
    static const CheckGroup group = [] {
        CheckGroup made = MakeGroup("state", kStateRows, &RunGroupRows<StateGroupState, std::size(kStateRows), kStateRows>);
        made.rowsShareOneRoad = true;
        return made;
    }();
    return group;
}

}  // namespace plugincheck
