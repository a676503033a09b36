// The caller's structured-exception guard, written out by hand: an
// exception-registration record on the thread's chain whose handler, on the
// first pass, notes the failure, unwinds the frames below it, takes itself off
// the chain and resumes the guard where it started the call.
#include "guardedcall.h"

#include "failuretext.h"
#include "sehframe_gcc.h"

#include <zephyra/messagevalue.h>

#include <cstring>

namespace callguard {

namespace {

// The registration record comes first: the handler receives its address as
// the establisher frame and finds the rest of the frame behind it.
struct GuardFrame {
    EXCEPTION_REGISTRATION_RECORD registration;
    sehframe::ResumePoint resume;
    CallFailure* failure;
    FailureFacts facts;
    KitFloatingWords callerWords;
};

// Ours carries its text in parameter 0 (length in 1): it lives in the
// raiser's frame, which is still intact only during this first pass.
void CopyCarriedText(const EXCEPTION_RECORD& record, std::string& text) noexcept {
    const char* carried = reinterpret_cast<const char*>(record.ExceptionInformation[0]);
    size_t length = record.NumberParameters >= 2 ? record.ExceptionInformation[1] : std::strlen(carried);
    try {
        text.assign(carried, length);
    } catch (...) {
        text.clear();  // no memory for the copy: the failure is still reported
    }
}

EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* record, PVOID establisher, CONTEXT*, PVOID) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    GuardFrame* frame = reinterpret_cast<GuardFrame*>(establisher);
    frame->facts = FailureFacts::Of(*record);
    if (frame->facts.carriesText) CopyCarriedText(*record, frame->failure->text);
    sehframe::UnwindTo(&frame->registration, record);
    sehframe::SetChainHead(frame->registration.Next);
    sehframe::ResumeAt(frame->resume);
}

}  // namespace

bool GuardedCall(void (*fn)(void*), void* context, CallFailure& failure) noexcept {
    GuardFrame frame;
    frame.registration.Next = sehframe::ChainHead();
    frame.registration.Handler = &GuardHandler;
    frame.failure = &failure;
    frame.callerWords = KitCurrentFloatingWords();
    if (SEHFRAME_MARK_RESUME(frame.resume) != 0) {
        // Resumed by GuardHandler: the chain is back at our predecessor, and
        // the stack and callee-saved registers are this function's again.
        // The floating-point state too: a floating-point exception leaves
        // its flag pending, which would fire again in the caller's next x87
        // use, and any exception leaves the callee's values on the x87
        // register stack, which would overflow it in the caller; the callee
        // may also have changed the words on its way out. The stack is empty
        // at a call, so nothing of the caller's is lost.
        KitResetX87();
        KitRestoreFloatingWords(&frame.callerWords);
        failure.code = frame.facts.code;
        failure.facts = frame.facts;
        if (!frame.facts.carriesText) failure.text = DescribePlatformFailure(frame.facts, failure.callee);
        return false;
    }
    sehframe::SetChainHead(&frame.registration);
    fn(context);
    // Exactly the chain we found, whatever the callee left on it.
    sehframe::SetChainHead(frame.registration.Next);
    return true;
}

}  // namespace callguard
