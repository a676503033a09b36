#include "failuretext.h"

#include <zephyra/messagevalue.h>

#include <cstdio>

namespace callguard {

FailureFacts FailureFacts::Of(const EXCEPTION_RECORD& record) noexcept {
    FailureFacts facts{};
    facts.code = record.ExceptionCode;
    facts.address = record.ExceptionAddress;
    facts.infoCount = record.NumberParameters < 2 ? record.NumberParameters : 2;
    for (DWORD i = 0; i < facts.infoCount; ++i) facts.info[i] = record.ExceptionInformation[i];
    facts.carriesText = facts.code == KIT_EXCEPTION_CODE && facts.infoCount >= 1 && facts.info[0] != 0;
    return facts;
}

namespace {

// The words of one language; the format is the same in both.
struct Wording {
    const char* accessViolationAt;  // followed by the address
    const char* read;
    const char* write;
    const char* execute;
    const char* access;
    const char* address;  // after the kind of access
    const char* exception;
    const char* at;
};

constexpr Wording kGerman = {"Zugriffsverletzung bei Adresse", "Lesen von", "Schreiben auf", "Ausführen von",
                             "Zugriff auf", "Adresse", "Ausnahme", "bei Adresse"};
constexpr Wording kEnglish = {"access violation at", "reading from", "writing to", "executing",
                              "access to", "address", "exception", "at"};

const char* AccessKind(const Wording& words, ULONG_PTR kind) {
    switch (kind) {
    case 0: return words.read;
    case 1: return words.write;
    case 8: return words.execute;
    default: return words.access;
    }
}

std::string Describe(const Wording& words, const FailureFacts& facts, const char* callee) {
    char text[192];
    unsigned at = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(facts.address));
    if (facts.code == EXCEPTION_ACCESS_VIOLATION && facts.infoCount == 2) {
        snprintf(text, sizeof text, "%s 0x%08X: %s %s 0x%08X", words.accessViolationAt, at,
                 AccessKind(words, facts.info[0]), words.address, static_cast<unsigned>(facts.info[1]));
    } else if (facts.code == EXCEPTION_ACCESS_VIOLATION) {
        snprintf(text, sizeof text, "%s 0x%08X", words.accessViolationAt, at);
    } else {
        snprintf(text, sizeof text, "%s 0x%08X%s%s %s 0x%08X", words.exception, static_cast<unsigned>(facts.code),
                 *callee ? " " : "", callee, words.at, at);
    }
    return text;
}

}  // namespace

std::string DescribePlatformFailure(const FailureFacts& facts, const char* callee) {
    return Describe(kGerman, facts, callee);
}

std::string DescribePlatformFailureInEnglish(const FailureFacts& facts) { return Describe(kEnglish, facts, ""); }

}  // namespace callguard
