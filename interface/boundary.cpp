#include "boundary.h"

void RaiseKitException(const std::string& text) {
    // The text lives in the raiser's frame, which stays in place while the
    // exception is dispatched: the catching guard copies it on its first pass.
    ULONG_PTR args[2] = {reinterpret_cast<ULONG_PTR>(text.c_str()), text.size()};
    RaiseException(KIT_EXCEPTION_CODE, EXCEPTION_NONCONTINUABLE, 2, args);
    // A noncontinuable exception never comes back here.
    TerminateProcess(GetCurrentProcess(), KIT_EXCEPTION_CODE);
    for (;;) {
    }
}
