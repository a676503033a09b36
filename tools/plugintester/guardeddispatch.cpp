#include "guardeddispatch.h"

#include "forms/forms.h"
#include "callguard/guardedcall.h"

namespace plugintester {

void DispatchGuarded(const MSG& msg) {
    callguard::CallFailure failure;
    if (!callguard::Guarded([&msg] { DispatchMessageA(&msg); }, failure))
        forms::Application::Instance().ShowError(failure.text);
}

}  // namespace plugintester
