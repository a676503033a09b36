#include "sessionfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <zephyra/plugininterface.h>

#include "compactform.h"
#include "sessiontext.h"
#include "staterules/staterules.h"

namespace session {

namespace {

const char* const kCallbackNames[] = {"CallbackSetDLLValues", "CallbackGetDLLValueEvent", "CallbackGetDLLNames",
                                      "CallbackSetDLLValue", "CallbackSendMessage"};

bool IsEntryName(const std::string& name) {
#define SESSION_ENTRY_NAME(entry, alternative, bytes, result, program, output) \
    if (name == #entry || (std::strlen(#alternative) > 0 && name == #alternative)) return true;
    ZEPHYRA_ENTRY_POINTS(SESSION_ENTRY_NAME)
#undef SESSION_ENTRY_NAME
    return false;
}

bool IsCallbackName(const std::string& name) {
    for (const char* callback : kCallbackNames)
        if (name == callback) return true;
    return false;
}

// What follows the kind must name something of the right side.
bool CheckEventName(const Event& event, std::string& error) {
    const std::string name = event.args.empty() ? std::string() : event.args[0];
    bool entry = event.kind == "call" || event.kind == "back";
    bool callback = event.kind == "callback" || event.kind == "answer";
    if (event.kind == "raised" && (IsEntryName(name) || IsCallbackName(name))) return true;
    if (event.kind == "broke") {
        const std::string rule = event.args.size() == 2 ? event.args[1] : std::string();
        if (IsEntryName(name) && staterules::RuleOfToken(rule)) return true;
        error = "\"" + event.Body() + "\" names no entry point and rule of the processor state";
        return false;
    }
    if ((entry && IsEntryName(name)) || (callback && IsCallbackName(name))) return true;
    if (!entry && !callback && event.kind != "raised") return true;
    error = "\"" + Clipped(name) + "\" is no " + (callback ? "host callback" : "entry point") + " of the contract";
    return false;
}

bool ParseEvent(const std::string& text, Event& event, std::string& error) {
    std::vector<std::string> tokens;
    if (!SplitTokens(text, tokens, error)) return false;
    if (tokens.size() < 4 || tokens[1].size() < 2 || tokens[1][0] != 't' || tokens[2].compare(0, 2, "cw") != 0) {
        error = "no event line (time, thread, control word, event)";
        return false;
    }
    char* end = nullptr;
    event.milliseconds = std::strtod(tokens[0].c_str(), &end);
    bool read = *end == '\0';
    event.thread = std::strtoul(tokens[1].c_str() + 1, &end, 10);
    read = read && *end == '\0';
    event.controlWord = static_cast<unsigned>(std::strtoul(tokens[2].c_str() + 2, &end, 16));
    read = read && *end == '\0' && tokens[2].size() > 2;
    if (!read) {
        error = "the time, thread or control word cannot be read";
        return false;
    }
    event.kind = tokens[3];
    event.args.assign(tokens.begin() + 4, tokens.end());
    static const char* const kinds[] = {"load", "unload", "call", "back", "raised", "callback", "answer", "user", "box", "broke", "turn", "gap", "notloaded"};
    for (const char* kind : kinds)
        if (event.kind == kind) return CheckEventName(event, error);
    error = "\"" + Clipped(event.kind) + "\" is no event";
    return false;
}

bool IsInteger(const std::string& token) {
    if (token.empty() || token.size() > 11) return false;
    char* end = nullptr;
    long long value = std::strtoll(token.c_str(), &end, 10);
    return *end == '\0' && value >= INT32_MIN && value <= INT32_MAX;
}

// Every back, answer or raised line ends the call or callback open last on
// its thread, by its name. After a gap (blocks a flight recording dropped)
// a line may end a call that began in the dropped part.
bool PairEvents(Session& session, std::string& error) {
    std::map<unsigned long, std::vector<int>> open;  // by thread: indices of calls and callbacks
    bool afterGap = false;
    for (size_t i = 0; i < session.events.size(); ++i) {
        Event& event = session.events[i];
        const std::string where = "line " + std::to_string(event.line) + ": ";
        if (event.kind == "gap") {
            open.clear();
            afterGap = true;
        }
        if (event.kind == "call" || event.kind == "callback") open[event.thread].push_back(static_cast<int>(i));
        if (event.kind != "back" && event.kind != "answer" && event.kind != "raised") continue;
        std::vector<int>& stack = open[event.thread];
        if (stack.empty() && afterGap) continue;
        const std::string opener = event.kind == "back" ? "call" : event.kind == "answer" ? "callback" : "";
        const Event* top = stack.empty() ? nullptr : &session.events[stack.back()];
        if (top == nullptr || top->args[0] != event.args[0] || (!opener.empty() && top->kind != opener)) {
            error = where + event.kind + " " + event.args[0] + " ends no " + (opener.empty() ? "call or callback" : opener) +
                    " of its thread" + (top ? " (the open one is line " + std::to_string(top->line) + ", " +
                                                  top->kind + " " + top->args[0] + ")"
                                            : std::string(" (none is open)"));
            return false;
        }
        if (event.kind == "answer" && event.args[0] == "CallbackSetDLLValue" &&
            (event.args.size() < 2 || !IsInteger(event.args[1]))) {
            error = where + "the answer of CallbackSetDLLValue has no integer";
            return false;
        }
        session.events[stack.back()].end = static_cast<int>(i);
        stack.pop_back();
    }
    return true;
}

// Exactly "ZEPHYRA-SESSION <version>", the version in decimal digits.
bool ParseHeader(const std::string& line, Session& session, std::string& error) {
    const std::string magic = kMagic;
    const std::string expected = "\"" + magic + " " + std::to_string(kVersion) + "\"";
    if (line.compare(0, magic.size(), magic) != 0) {
        error = "is no session file (its first line is not " + expected + ")";
        return false;
    }
    const std::string version = line.substr(magic.size());
    const bool digits = version.size() > 1 && version.size() <= 10 && version[0] == ' ' &&
                        version.find_first_not_of("0123456789", 1) == std::string::npos;
    if (!digits) {
        error = "line 1: the header names no version (it must read " + expected + ")";
        return false;
    }
    session.version = std::atoi(version.c_str() + 1);
    if (session.version != kVersion) {
        error = "is a session of version " + version.substr(1) + "; this reader knows version " +
                std::to_string(kVersion) + " only";
        return false;
    }
    return true;
}

}  // namespace

std::string EventPrefix(double milliseconds, unsigned long thread, unsigned controlWord) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "%.3f t%lu cw%04X ", milliseconds, thread, controlWord & 0xFFFF);
    return prefix;
}

std::string Event::Body() const {
    std::string body = kind;
    for (const std::string& arg : args) body += " " + arg;
    return body;
}

bool ParseSession(const std::string& contents, Session& session, std::string& error) {
    session = Session();
    std::string line;
    int number = 0;
    bool ended = false;
    for (size_t at = 0; at < contents.size();) {
        const size_t newline = contents.find('\n', at);
        const size_t end = newline == std::string::npos ? contents.size() : newline;
        line.assign(contents, at, end - at);
        at = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string where = "line " + std::to_string(number) + ": ";
        if (ended) {
            if (!line.empty()) {
                error = where + "text after the end line";
                return false;
            }
            continue;
        }
        if (number == 1) {
            if (!ParseHeader(line, session, error)) return false;
            continue;
        }
        if (line.find('\0') != std::string::npos) {
            error = where + "a NUL byte at column " + std::to_string(line.find('\0') + 1) +
                    " (a text writes it \\x00)";
            return false;
        }
        if (line.empty() || line[0] == '#') continue;
        if (line == "end") {
            ended = true;
        } else if (line.compare(0, 7, "plugin ") == 0) {
            if (!Unquote(line, 7, session.plugin)) {
                error = where + "the plugin's path is no quoted text";
                return false;
            }
        } else if (line.compare(0, 8, "exports ") == 0 || line == "exports") {
            std::vector<std::string> names;
            SplitTokens(line, names, error);
            for (size_t i = 1; i < names.size(); ++i) {
                if (!IsEntryName(names[i])) {
                    error = where + "\"" + Clipped(names[i]) + "\" is no entry point of the contract";
                    return false;
                }
                session.exports.push_back(names[i]);
            }
        } else {
            Event event;
            event.line = number;
            if (!ParseEvent(line, event, error)) {
                error = where + error;
                return false;
            }
            session.events.push_back(event);
        }
    }
    if (number == 0) {
        error = "is empty";
        return false;
    }
    session.ended = ended;
    session.lastLine = number;
    return PairEvents(session, error);
}

bool ReadSessionText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot be read";
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    if (!IsCompact(text)) return true;
    std::string compact;
    compact.swap(text);
    return CompactToText(compact, text, error);
}

bool ReadSession(const std::string& path, Session& session, std::string& error) {
    std::string text;
    return ReadSessionText(path, text, error) && ParseSession(text, session, error);
}

}  // namespace session
