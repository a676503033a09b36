// The session file, version 2: line-based text in code page 1252, or the
// same lines in the compact form a recorder writes (compactform.h).
//
//   ZEPHYRA-SESSION 2
//   plugin "Z:\plugins\demoplugin.real.dll"
//   exports DLLCreate DLLStart ...
//   <ms> t<thread> cw<x87 control word> <event> <arguments...>
//   ...
//   end
//
// Events: load, unload, notloaded ERROR (the library did not load: the
// system's error code); call NAME ARGS (the host calls an entry point), back
// NAME [RESULT] (it returned), raised NAME CODE (a platform exception left
// it); callback NAME ARGS (the plugin calls the host), answer NAME [RESULT],
// raised NAME CODE; broke NAME RULE (the entry point left a rule of the
// processor state broken, staterules.h); user CLASS id=N CAPTION ACTION (the
// user's work on a control of the plugin's windows); turn MSG (the host's
// loop dispatched a message to a plugin window, and what follows came of
// it); notloaded ERROR (the plugin did not load); gap N (N blocks of a
// flight recording were dropped here). Lines starting with # are comments.
// The guide (doc/guide.md) describes every argument.
#pragma once

#include <string>
#include <vector>

namespace session {

constexpr int kVersion = 2;
constexpr const char* kMagic = "ZEPHYRA-SESSION";

// "12.345 t36 cw037F ": the start of every event line.
std::string EventPrefix(double milliseconds, unsigned long thread, unsigned controlWord);

struct Event {
    int line = 0;  // in the file, from 1
    double milliseconds = 0;
    unsigned long thread = 0;
    unsigned controlWord = 0;
    std::string kind;               // load, call, back, ...
    std::vector<std::string> args;  // the tokens after the kind
    // For a call or a callback: the index in Session::events of the back,
    // answer or raised line that ends it; -1 when the session ends first.
    int end = -1;
    std::string Body() const;       // kind and arguments, as written
};

struct Session {
    int version = 0;
    std::string plugin;
    std::vector<std::string> exports;
    std::vector<Event> events;
    // False when the file stops without its end line: its host died at
    // `lastLine`, and the session holds every event up to there.
    bool ended = true;
    int lastLine = 0;
};

// The file's lines in the text form, whichever form it has (compactform.h).
// False, with one line in `error`, for a file that cannot be read.
bool ReadSessionText(const std::string& path, std::string& text, std::string& error);

// Reads and checks a whole session. False, with one line in `error`, for a
// file that cannot be read, is no session, has another version, or a line
// that cannot be parsed or does not fit the lines before it: a back, answer
// or raised line that ends no call or callback open on its thread, an answer
// of CallbackSetDLLValue without its integer. Texts quoted in `error` are
// clipped (sessiontext.h).
bool ReadSession(const std::string& path, Session& session, std::string& error);
// The same for the file's contents.
bool ParseSession(const std::string& contents, Session& session, std::string& error);

}  // namespace session
