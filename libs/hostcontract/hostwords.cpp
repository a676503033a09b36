#include "hostwords.h"

namespace hostcontract {

void TakeHostFloatingWords() noexcept {
    KitClearX87Exceptions();
    KitLoadX87ControlWord(kHostX87ControlWordLoaded);
    KitLoadMxcsr(kHostMxcsr);
}

UnderHostFloatingWords::UnderHostFloatingWords() noexcept : before_(KitCurrentFloatingWords()) {
    TakeHostFloatingWords();
}

UnderHostFloatingWords::~UnderHostFloatingWords() { KitRestoreFloatingWords(&before_); }

}  // namespace hostcontract
