// The compact form of a session: the same lines as the text form, encoded so
// that a recorder can write a show's hours of DLLSendData into a mapped file
// at a few bytes and nanoseconds a call. It is read by turning it back into
// the text form, line for line (ReadSession does so; sessiontotext prints it).
//
//   ZEPHYRA-SESSION <version> compact\n      the text form's header, marked
//   blocks, one after another in the file:
//     'K' <u32 sequence> <u32 bytes>         the block's head; bytes count
//                                            from the 'K', the first block's
//                                            from the file's first byte
//     records, up to a 0 byte or the block's end:
//       'L' <n> <n bytes>                    a line as it stands (plugin,
//                                            exports, a comment, end)
//       'E' <dt> <n> <n bytes>               an event line's body
//       'S' <dt> <4 ints> <name> <back>      call DLLSendData
//       'R' <dt> <4 ints> <back>             call DLLSendData, the name of
//                                            the block's last 'S'
//           <back>: 0xFF, or the <dt> (below 0xFF) of its bare return,
//           "back DLLSendData", when nothing came between
//       'B' <dt> <entry>                     back NAME of an entry point
//                                            without result, the contract's
//                                            bytes removed
//       'T' <thread>   'W' <u16 word>        the thread and the x87 control
//                                            word of the events that follow
//   <n>, <dt>, <entry>, <thread>: unsigned LEB128 (<dt> up to 64 bits); <ints>: zigzag LEB128;
//   <dt>: microseconds since the block's previous event (since the load for
//   a block's first); <name>: 0 for a null address, else its length + 1 and
//   the name's characters; <u16>, <u32>: little endian.
//
// A block starts with no thread, word or name of the one before, so each can
// be read alone: the flight mode reuses the oldest blocks of a long show and
// keeps the first block (the load and the host's first calls). Its blocks
// are read in their sequence; where sequences are missing a "gap" event
// stands for the events dropped. A record cut by the host's death, or the
// zeros of a block never written to its end, end the block's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace session {

constexpr const char* kCompactMark = " compact";

enum CompactTag : unsigned char {
    kTagNone = 0,
    kTagBlock = 'K',
    kTagLine = 'L',
    kTagEvent = 'E',
    kTagSendData = 'S',
    kTagSendDataSameName = 'R',
    kTagBack = 'B',
    kTagThread = 'T',
    kTagWord = 'W',
};

constexpr size_t kBlockHeadBytes = 9;  // 'K', sequence, bytes
constexpr unsigned char kNoBackYet = 0xFF;

// Appends to `out` and returns the end; the caller keeps room for 5 bytes a
// 32-bit number, 10 for a <dt>.
inline unsigned char* PutUnsigned(unsigned char* out, uint32_t value) noexcept {
    while (value >= 0x80) {
        *out++ = static_cast<unsigned char>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<unsigned char>(value);
    return out;
}

// A <dt>: 32 bits but for a pause of more than an hour.
inline unsigned char* PutTime(unsigned char* out, uint64_t micros) noexcept {
    if (micros <= 0xFFFFFFFFu) return PutUnsigned(out, static_cast<uint32_t>(micros));
    while (micros >= 0x80) {
        *out++ = static_cast<unsigned char>(micros | 0x80);
        micros >>= 7;
    }
    *out++ = static_cast<unsigned char>(micros);
    return out;
}

inline unsigned char* PutSigned(unsigned char* out, int32_t value) noexcept {
    const uint32_t word = static_cast<uint32_t>(value);
    return PutUnsigned(out, (word << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

inline unsigned char* PutWord32(unsigned char* out, uint32_t value) noexcept {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<unsigned char>(value >> (8 * i));
    return out;
}

// The whole file in the text form, or false with `error` for a header that
// is not the compact form's. A session whose host died converts up to its
// last whole record and has no end line, as a text session cut there.
bool CompactToText(const std::string& contents, std::string& text, std::string& error);

// Whether the first line of `contents` marks the compact form.
bool IsCompact(const std::string& contents);

}  // namespace session
