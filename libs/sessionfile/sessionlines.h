// The lines of a session for calls both ways, from the argument words as
// they lie on the stack and the callee's EAX: the recorder writes them, a
// replay writes its own the same way and compares the two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "entrytable.h"
#include "probes/stateprobe.h"

namespace session {

// What came back from a callee.
struct Returned {
    uint32_t eax = 0;
    uint32_t removed = 0;  // argument bytes it took off the stack
};

// "call DLLSendData 1 0 255 0 \"Kanal 1\"" and its kin.
std::string EntryCallLine(int entry, const uint32_t* words);
// "back DLLIdentify \"Input\"", "back DLLDestroy 1", "back DLLShow".
std::string EntryBackLine(int entry, const Returned& returned);

// The host callbacks, by their place in HostCallbacks (0 to 4).
const char* CallbackName(int callback) noexcept;
int CallbackWords(int callback) noexcept;
std::string CallbackLine(int callback, const uint32_t* words);
std::string AnswerLine(int callback, const Returned& returned);

// "broke DLLSendData ebx": one line for each rule of the processor state
// (staterules.h) the call broke, from the state before and after it.
std::vector<std::string> BrokeLines(const char* name, const probes::ProcessorState& before,
                                    const probes::ProcessorState& after);

// "raised DLLShow 0xC0000005", with the text the kit's own failure carries.
std::string RaisedLine(const char* name, unsigned long code, const char* text, size_t length);

}  // namespace session
