#include "failuretext.h"

#include <zephyra/messagevalue.h>

#include <cstdio>

namespace callguard {

FailureFacts FailureFacts::Of(const EXCEPTION_RECORD& record) noexcept {
    FailureFacts facts{};
    facts.code = record.ExceptionCode;
    facts.address = record.ExceptionAddress;
    // A record can carry up to 15 parameters; the first two at most are kept. Three become 2, one
    // stays 1, and the loop below reads no further than that.
    facts.infoCount = record.NumberParameters < 2 ? record.NumberParameters : 2;
    for (DWORD i = 0; i < facts.infoCount; ++i) facts.info[i] = record.ExceptionInformation[i];
    // True only for the kit's own exception code with a first parameter that is present and not
    // zero.
    facts.carriesText = facts.code == KIT_EXCEPTION_CODE && facts.infoCount >= 1 && facts.info[0] != 0;
    return facts;
}

namespace {

const char* AccessKind(ULONG_PTR kind) {
    switch (kind) {
    case 0: return "Lesen von";
    case 1: return "Schreiben auf";
    case 8: return "Ausführen von";
    default: return "Zugriff auf";
    }
}

// The x87's exceptions by name: a plugin built for masked exceptions that
// runs under a host's word that unmasks them raises these.
const char* FloatingPointFailure(DWORD code) {
    switch (code) {
    case EXCEPTION_FLT_INVALID_OPERATION: return "ungültige Operation";
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return "Division durch Null";
    case EXCEPTION_FLT_OVERFLOW: return "Überlauf";
    case EXCEPTION_FLT_UNDERFLOW: return "Unterlauf";
    case EXCEPTION_FLT_INEXACT_RESULT: return "ungenaues Ergebnis";
    case EXCEPTION_FLT_DENORMAL_OPERAND: return "denormaler Operand";
    case EXCEPTION_FLT_STACK_CHECK: return "Stapelfehler";
    default: return nullptr;
    }
}

}  // namespace

std::string DescribePlatformFailure(const FailureFacts& facts, const char* callee) {
    char text[160];
    unsigned at = static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(facts.address));
    if (facts.code == EXCEPTION_ACCESS_VIOLATION && facts.infoCount == 2) {
        snprintf(text, sizeof text, "Zugriffsverletzung bei Adresse 0x%08X: %s Adresse 0x%08X", at,
                 AccessKind(facts.info[0]), static_cast<unsigned>(facts.info[1]));
    } else if (facts.code == EXCEPTION_ACCESS_VIOLATION) {
        snprintf(text, sizeof text, "Zugriffsverletzung bei Adresse 0x%08X", at);
    } else if (const char* floating = FloatingPointFailure(facts.code)) {
        snprintf(text, sizeof text, "Gleitkommaausnahme 0x%08X (%s) %s bei Adresse 0x%08X",
                 static_cast<unsigned>(facts.code), floating, callee, at);
    } else {
        snprintf(text, sizeof text, "Ausnahme 0x%08X %s bei Adresse 0x%08X", static_cast<unsigned>(facts.code), callee,
                 at);
    }
    return text;
}

}  // namespace callguard
