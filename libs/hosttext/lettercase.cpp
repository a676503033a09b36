#include "lettercase.h"

#include <algorithm>
#include <cctype>

namespace hosttext {

namespace {

char LowerLetter(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), LowerLetter);
    return text;
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerLetter(x) == LowerLetter(y); });
}

}  // namespace hosttext
