// The arguments and results of forwarded calls as session text, from the
// argument words as they lie on the stack.
#pragma once

#include <cstdint>
#include <string>

#include "entrytable.h"
#include "forwarding.h"

namespace recorder {

// "call DLLSendData 1 0 255 0 \"Kanal 1\"" and its kin.
std::string EntryCallLine(int entry, const uint32_t* words);
// "back DLLIdentify \"Input\"", "back DLLDestroy 1", "back DLLShow".
std::string EntryBackLine(int entry, const Forwarded& forwarded);

// The host callbacks, by their place in HostCallbacks (0 to 4).
const char* CallbackName(int callback) noexcept;
int CallbackWords(int callback) noexcept;
std::string CallbackLine(int callback, const uint32_t* words);
std::string AnswerLine(int callback, const Forwarded& forwarded);

}  // namespace recorder
