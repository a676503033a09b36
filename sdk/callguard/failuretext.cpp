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
    const char* floatingException;
    const char* at;
    int language;  // the column of kFloatingPointNames
};

constexpr Wording kGerman = {"Zugriffsverletzung bei Adresse", "Lesen von", "Schreiben auf", "Ausführen von",
                             "Zugriff auf", "Adresse", "Ausnahme", "Gleitkommaausnahme", "bei Adresse", 0};
constexpr Wording kEnglish = {"access violation at", "reading from", "writing to", "executing",
                              "access to", "address", "exception", "floating-point exception", "at", 1};

// The x87's exceptions by name: a plugin built for masked exceptions that
// runs under a host's word that unmasks them raises these.
struct FloatingPointName {
    DWORD code;
    const char* names[2];  // German, English
};
constexpr FloatingPointName kFloatingPointNames[] = {
    {EXCEPTION_FLT_INVALID_OPERATION, {"ungültige Operation", "invalid operation"}},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, {"Division durch Null", "division by zero"}},
    {EXCEPTION_FLT_OVERFLOW, {"Überlauf", "overflow"}},
    {EXCEPTION_FLT_UNDERFLOW, {"Unterlauf", "underflow"}},
    {EXCEPTION_FLT_INEXACT_RESULT, {"ungenaues Ergebnis", "inexact result"}},
    {EXCEPTION_FLT_DENORMAL_OPERAND, {"denormaler Operand", "denormal operand"}},
    {EXCEPTION_FLT_STACK_CHECK, {"Stapelfehler", "stack check"}},
};

const char* FloatingPointFailure(const Wording& words, DWORD code) {
    for (const FloatingPointName& name : kFloatingPointNames)
        if (name.code == code) return name.names[words.language];
    return nullptr;
}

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
    } else if (const char* floating = FloatingPointFailure(words, facts.code)) {
        snprintf(text, sizeof text, "%s 0x%08X (%s)%s%s %s 0x%08X", words.floatingException,
                 static_cast<unsigned>(facts.code), floating, *callee ? " " : "", callee, words.at, at);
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
