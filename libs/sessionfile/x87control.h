// The x87 control word of this thread as a session holds it: read when the
// recorder writes the processor state of a host's call, loaded when a replay
// restores it. The instructions themselves are spelled in <zephyra/fpwords.h>.
#pragma once

#include <zephyra/fpwords.h>

namespace session {

inline unsigned ReadControlWord() noexcept { return KitX87ControlWord(); }

// Clears the pending exception flags first: a word that unmasks one of them
// must not raise it on the next floating-point instruction.
inline void LoadControlWord(unsigned word) noexcept {
    KitClearX87Exceptions();
    KitLoadX87ControlWord(static_cast<uint16_t>(word));
}

}  // namespace session
