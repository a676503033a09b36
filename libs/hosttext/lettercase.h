// Letter case for the ASCII letters of the system's texts: names of exports,
// window classes and plugin kinds compared or shown without regard to case.
#pragma once

#include <string>

namespace hosttext {

// `text` with A-Z made a-z (other bytes as they are).
std::string Lowered(std::string text);

// Whether `a` and `b` differ at most in the case of letters.
bool EqualIgnoringCase(const std::string& a, const std::string& b);

}  // namespace hosttext
