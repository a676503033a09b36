// What a guard learns about a platform exception, and the text it reports
// for one that carries none of its own.
#pragma once

#include <windows.h>

#include <string>

namespace callguard {

struct FailureFacts {
    DWORD code;
    const void* address;  // where it was raised
    DWORD infoCount;
    ULONG_PTR info[2];    // access violation: 0 read / 1 write / 8 execute, then the address
    bool carriesText;     // ours, with its text in parameter 0

    static FailureFacts Of(const EXCEPTION_RECORD& record) noexcept;
};

// "Zugriffsverletzung bei Adresse 0x...: Lesen von Adresse 0x..." and the like,
// "Gleitkommaausnahme 0xC000008E (Division durch Null) im Plugin bei Adresse
// 0x..." for the x87's, the text a host's error box shows; `callee` ("im
// Plugin") says where a failure of any kind but an access violation arose.
std::string DescribePlatformFailure(const FailureFacts& facts, const char* callee);
// The same facts for a report in English: "access violation at 0x...:
// reading from address 0x...", "exception 0x... at 0x...".
std::string DescribePlatformFailureInEnglish(const FailureFacts& facts);

}  // namespace callguard
