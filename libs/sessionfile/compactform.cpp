#include "compactform.h"

#include <algorithm>
#include <vector>

#include "entrytable.h"
#include "sessionfile.h"
#include "sessiontext.h"

namespace session {

namespace {

// Reads the records of one block; a record that does not fit ends it.
class BlockReader {
public:
    BlockReader(const unsigned char* at, const unsigned char* end) : at_(at), end_(end) {}

    bool Unsigned(uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64 && at_ < end_; shift += 7) {
            const unsigned char byte = *at_++;
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }
    bool Unsigned(uint32_t& value) {
        uint64_t wide = 0;
        value = 0;
        if (!Unsigned(wide) || wide > 0xFFFFFFFFu) return false;
        value = static_cast<uint32_t>(wide);
        return true;
    }
    bool Signed(int32_t& value) {
        uint32_t word = 0;
        if (!Unsigned(word)) return false;
        value = static_cast<int32_t>((word >> 1) ^ (0u - (word & 1)));
        return true;
    }
    bool Bytes(size_t count, std::string& bytes) {
        if (static_cast<size_t>(end_ - at_) < count) return false;
        bytes.assign(reinterpret_cast<const char*>(at_), count);
        at_ += count;
        return true;
    }
    bool Byte(unsigned char& byte) {
        if (at_ >= end_) return false;
        byte = *at_++;
        return true;
    }

private:
    const unsigned char* at_;
    const unsigned char* end_;
};

struct Block {
    uint32_t sequence = 0;
    std::vector<std::string> lines;
    double firstMs = 0, lastMs = 0;
    unsigned long lastThread = 0;
    unsigned lastWord = 0;
};

class BlockDecoder {
public:
    explicit BlockDecoder(Block& block) : block_(block) {}

    // Decodes records until the block ends, a 0 byte or a cut record.
    void Run(BlockReader& in) {
        for (unsigned char tag = 0; in.Byte(tag) && tag != kTagNone;)
            if (!Record(tag, in)) return;
    }

private:
    bool Record(unsigned char tag, BlockReader& in) {
        uint32_t number = 0;
        std::string bytes;
        switch (tag) {
        case kTagThread: return in.Unsigned(number) && (thread_ = number, true);
        case kTagWord: {
            unsigned char low = 0, high = 0;
            if (!in.Byte(low) || !in.Byte(high)) return false;
            word_ = static_cast<unsigned>(low | high << 8);
            return true;
        }
        case kTagLine:
            if (!in.Unsigned(number) || !in.Bytes(number, bytes)) return false;
            block_.lines.push_back(bytes);
            return true;
        case kTagEvent:
            return Time(in) && in.Unsigned(number) && in.Bytes(number, bytes) && Event(bytes);
        case kTagBack:
            if (!Time(in) || !in.Unsigned(number) || number >= static_cast<uint32_t>(kEntryCount)) return false;
            return Event(std::string("back ") + Entry(static_cast<int>(number)).name);
        case kTagSendData:
        case kTagSendDataSameName: return SendData(tag == kTagSendData, in);
        default: return false;
        }
    }

    bool Time(BlockReader& in) {
        uint64_t micros = 0;
        if (!in.Unsigned(micros)) return false;
        micros_ += micros;
        return true;
    }

    bool SendData(bool named, BlockReader& in) {
        int32_t ints[4];
        if (!Time(in)) return false;
        for (int32_t& value : ints)
            if (!in.Signed(value)) return false;
        if (named) {
            uint32_t length = 0;
            std::string chars;
            if (!in.Unsigned(length) || (length > 0 && !in.Bytes(length - 1, chars))) return false;
            name_ = length == 0 ? std::string("null") : Quoted(chars);
        }
        unsigned char back = 0;
        if (name_.empty() || !in.Byte(back)) return false;  // no name yet in this block, or cut
        std::string body = "call DLLSendData";
        for (int32_t value : ints) body += " " + std::to_string(value);
        Event(body + " " + name_);
        if (back == kNoBackYet) return true;
        micros_ += back;
        return Event("back DLLSendData");
    }

    bool Event(const std::string& body) {
        const double ms = static_cast<double>(micros_) / 1000.0;
        if (!events_++) block_.firstMs = ms;
        block_.lastMs = ms;
        block_.lastThread = thread_;
        block_.lastWord = word_;
        block_.lines.push_back(EventPrefix(ms, thread_, word_) + body);
        return true;
    }

    Block& block_;
    unsigned long long micros_ = 0;
    unsigned long thread_ = 0;
    unsigned word_ = 0;
    std::string name_;
    int events_ = 0;
};

uint32_t Word32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

}  // namespace

bool IsCompact(const std::string& contents) {
    const size_t newline = contents.find('\n');
    const std::string first = contents.substr(0, newline);
    const std::string mark = kCompactMark;
    return first.compare(0, std::char_traits<char>::length(kMagic), kMagic) == 0 && first.size() > mark.size() &&
           first.compare(first.size() - mark.size(), mark.size(), mark) == 0;
}

bool CompactToText(const std::string& contents, std::string& text, std::string& error) {
    if (!IsCompact(contents)) {
        error = "is no compact session";
        return false;
    }
    const size_t header = contents.find('\n') + 1;
    text = contents.substr(0, header - 1 - std::char_traits<char>::length(kCompactMark)) + "\n";
    const unsigned char* const file = reinterpret_cast<const unsigned char*>(contents.data());
    std::vector<Block> blocks;
    // A block's bytes count from its start, the first one's from the file's.
    for (size_t at = header, start = 0; at + kBlockHeadBytes <= contents.size() && file[at] == kTagBlock;) {
        Block block;
        block.sequence = Word32(file + at + 1);
        const size_t bytes = Word32(file + at + 5);
        const size_t end = std::min(contents.size(), start + bytes);
        if (end <= at + kBlockHeadBytes) break;
        BlockReader in(file + at + kBlockHeadBytes, file + end);
        BlockDecoder(block).Run(in);
        blocks.push_back(block);
        at = start = start + bytes;
    }
    std::stable_sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.sequence < b.sequence; });
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0 && blocks[i].sequence != blocks[i - 1].sequence + 1) {
            const Block& before = blocks[i - 1];
            text += EventPrefix(before.lastMs, before.lastThread, before.lastWord) + "gap " +
                    std::to_string(blocks[i].sequence - before.sequence - 1) + "\n";
        }
        for (const std::string& line : blocks[i].lines) text += line + "\n";
    }
    return true;
}

}  // namespace session
