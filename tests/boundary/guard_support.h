// What the guard tests share: ways to fail, and the state that a guarded
// failure must leave as it found it.
#pragma once

#include "callguard/guardedcall.h"

#include <zephyra/boundary.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace boundarytests {

// The faults, written through volatile pointers so that -O2 keeps them.
void ReadFrom(uintptr_t address);
void WriteTo(uintptr_t address);

// Bytes in busy blocks of every heap of the process.
size_t HeapBusyBytes();

// The exception chain's head (FS:[0]) as a number, for comparisons.
uintptr_t ChainHeadAddress();

// callguard::GuardedCall that expects a failure and returns it.
template <class F>
callguard::CallFailure ExpectFailure(F&& f, bool* returnedNormally) {
    callguard::CallFailure failure;
    *returnedNormally = callguard::Guarded(std::forward<F>(f), failure);
    return failure;
}

}  // namespace boundarytests
