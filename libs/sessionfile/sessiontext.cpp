#include "sessiontext.h"

#include <cstdio>

namespace session {

std::string Quoted(const char* chars, size_t length) {
    std::string quoted = "\"";
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(chars[i]);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string Clipped(const std::string& text) {
    if (text.size() <= kQuotedChars) return text;
    return text.substr(0, kQuotedChars) + "... (" + std::to_string(text.size()) + " characters)";
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

bool Unquote(const std::string& token, size_t at, std::string& text) {
    text.clear();
    if (at >= token.size() || token[at] != '"') return false;
    for (size_t i = at + 1; i < token.size(); ++i) {
        char c = token[i];
        if (c == '"') return i + 1 == token.size();
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++i >= token.size()) return false;
        if (token[i] == '"' || token[i] == '\\') {
            text += token[i];
        } else if (token[i] == 'x' && i + 2 < token.size() && HexDigit(token[i + 1]) >= 0 && HexDigit(token[i + 2]) >= 0) {
            text += static_cast<char>(HexDigit(token[i + 1]) * 16 + HexDigit(token[i + 2]));
            i += 2;
        } else {
            return false;
        }
    }
    return false;
}

bool SplitTokens(const std::string& line, std::vector<std::string>& tokens, std::string& error) {
    tokens.clear();
    // A token is taken whole once its end is found: a character at a time,
    // the long texts of a recording cost more than the rest of its reading.
    size_t start = std::string::npos;  // the token open now, if any
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == ' ' && !quoted) {
            if (start != std::string::npos) tokens.push_back(line.substr(start, i - start));
            start = std::string::npos;
            continue;
        }
        if (start == std::string::npos) start = i;
        if (quoted && c == '\\' && i + 1 < line.size()) {
            ++i;  // the escaped character, a quote or a space among them
        } else if (c == '"') {
            quoted = !quoted;
        }
    }
    if (quoted) {
        error = "a quote is not closed";
        return false;
    }
    if (start != std::string::npos) tokens.push_back(line.substr(start));
    return true;
}

}  // namespace session
