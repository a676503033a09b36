// What the guard tests share: ways to fail, and the state that a guarded
// failure must leave as it found it.
#pragma once

#include "boundary.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The faults, written through volatile pointers so that -O2 keeps them.
void ReadFrom(uintptr_t address);
void WriteTo(uintptr_t address);

// Bytes in busy blocks of every heap of the process.
size_t HeapBusyBytes();

// The exception chain's head (FS:[0]) as a number, for comparisons.
uintptr_t ChainHeadAddress();

// GuardedCall that expects a failure and returns it.
template <class F>
CallFailure ExpectFailure(F&& f, bool* returnedNormally) {
    CallFailure failure;
    *returnedNormally = Guarded(std::forward<F>(f), failure);
    return failure;
}
