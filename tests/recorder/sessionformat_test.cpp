// The session's texts and values: what the recorder writes, the replay reads
// back as it was, and a token that is none is refused; the compact form
// read as the text form, whole or cut by a host's death.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <zephyra/values.hpp>

#include "plugincheck/replay/replayargs.h"
#include "sessionfile/compactform.h"
#include "sessionfile/entrytable.h"
#include "sessionfile/sessionfile.h"
#include "sessionfile/sessiontext.h"
#include "sessionfile/sessionvalue.h"

namespace recordertests {

TEST(SessionText, QuotedTextsComeBackAsTheyWere) {
    // The nul text needs its length given, or it would end at the nul. "Schlie\xDF" is a literal
    // of its own because the e of "en" would otherwise be read as a further hex digit.
    const std::string texts[] = {"", "Kanal 1", "a \"quoted\" word", "back\\slash", std::string("nul\0in", 6),
                                 "line\r\nbreak\ttab", "Schlie\xDF" "en \xE4\xF6\xFC", "\x7F\x01"};
    for (const std::string& text : texts) {
        std::string quoted = session::Quoted(text);
        EXPECT_EQ(quoted.find_first_of("\r\n"), std::string::npos) << quoted;  // one line, whatever the text
        std::vector<std::string> tokens;
        std::string error, back;
        // With a plain token on either side, a quoted text that holds blanks, or nothing at all,
        // must still come out as exactly one token of three.
        ASSERT_TRUE(session::SplitTokens("x " + quoted + " y", tokens, error)) << error;
        ASSERT_EQ(tokens.size(), 3u) << quoted;
        ASSERT_TRUE(session::Unquote(tokens[1], 0, back)) << quoted;
        EXPECT_EQ(back, text);
    }
    std::string text;
    // In turn: no closing quote, an unknown escape, a hex escape one digit short, no opening
    // quote, and text after the closing quote.
    for (const char* broken : {"\"open", "\"bad \\q escape\"", "\"\\x4\"", "no quote", "\"after\"x"})
        EXPECT_FALSE(session::Unquote(broken, 0, text)) << broken;
}

TEST(SessionValue, EveryKindRoundTripsThroughItsToken) {
    // Zeroed first, so the bytes that no kind sets are fixed and the raw token below is
    // predictable.
    KitValue values[6] = {};
    zephyra::MakeIntegerValue(values[0], -5);
    zephyra::MakeByteValue(values[1], 200);
    zephyra::MakeBooleanValue(values[2], true);
    zephyra::MakeTextValue(values[3], zephyra::AnsiText("Pluginszene \"1\""));
    zephyra::MakeArrayValue(values[4], 0, 2);
    for (LONG i = 0; i <= 2; ++i) zephyra::SetArrayElement(values[4], i, 144 + static_cast<int>(i));
    values[5].vt = VT_R8;  // a kind the contract lacks: its bytes
    values[5].dblVal = 1.5;
    const char* const tokens[] = {"int:-5", "byte:200", "bool:true", "text:\"Pluginszene \\\"1\\\"\"",
                                  "array:0..2:[144,145,146]"};
    for (int i = 0; i < 6; ++i) {
        std::string token = session::ValueToken(values[i]);
        // The raw token is the value's 16 bytes in memory order: 0500 is VT_R8 (5), low byte
        // first, then the reserved bytes, then 1.5 as a double, which ends in F83F.
        EXPECT_EQ(token, i < 5 ? std::string(tokens[i]) : std::string("raw:0500000000000000000000000000F83F"));
        session::ParsedValue parsed;
        std::string error;
        EXPECT_TRUE(session::ParseValueToken(token, parsed, error)) << token << ": " << error;
        if (i == 5) {
            EXPECT_EQ(std::memcmp(parsed.raw, &values[5], sizeof values[5]), 0);
        }
    }
    // Only the text and the array own memory; the other kinds hold their value in place.
    for (KitValue& value : values)
        if (value.vt == VT_ANSITEXT || value.vt == (VT_ARRAY | VT_I4)) zephyra::ReleaseValue(value);
}

TEST(SessionValue, EdgesOfEachKindKeepTheirTokens) {
    KitValue empty = {}, falseValue = {}, oddWord = {}, fromFive = {}, noElements = {}, nullArray = {};
    zephyra::MakeBooleanValue(falseValue, false);
    oddWord.vt = VT_BOOL;
    oddWord.boolVal = static_cast<VARIANT_BOOL>(0x1234);
    zephyra::MakeArrayValue(fromFive, 5, 6);
    zephyra::SetArrayElement(fromFive, 5, 7);
    zephyra::SetArrayElement(fromFive, 6, -8);
    noElements.vt = VT_ARRAY | VT_I4;
    noElements.parray = SafeArrayCreateVector(VT_I4, 0, 0);
    nullArray.vt = VT_ARRAY | VT_I4;
    const struct {
        const KitValue& value;
        const char* token;
    } cases[] = {
        {empty, "empty"},
        {falseValue, "bool:false"},
        {oddWord, "bool:0x1234"},
        {fromFive, "array:5..6:[7,-8]"},
        {noElements, "array:0..-1:[]"},
        {nullArray, "raw:03200000000000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(session::ValueToken(c.value), c.token);
    zephyra::ReleaseValue(fromFive);
    SafeArrayDestroy(noElements.parray);
}

TEST(SessionValue, TokensThatAreNoValueAreRefused) {
    session::ParsedValue parsed;
    std::string error;
    // Several are just out of bounds: 256 is one more than a byte holds, 0x10000 one more than 16
    // bits hold, and 0..2 asks for three elements where two are given.
    for (const char* token : {"int:", "int:12x", "byte:256", "bool:yes", "bool:0x10000", "text:unquoted",
                              "array:0..2:[1,2]", "array:0..x:[1]", "raw:00", "float:1.5", ""}) {
        EXPECT_FALSE(session::ParseValueToken(token, parsed, error)) << token;
        EXPECT_NE(error.find("is no message value"), std::string::npos) << token;
    }
}

}  // namespace recordertests

namespace recordertests {

namespace {

// A compact session made by hand, record by record, as the recorder writes
// it; `starts` gets where each record starts in the file.
std::string CompactSession(std::vector<size_t>& starts) {
    std::string file = "ZEPHYRA-SESSION 2 compact\n";
    unsigned char records[128], *at = records;
    const size_t before = file.size() + session::kBlockHeadBytes;
    auto tag = [&](unsigned char t) {
        starts.push_back(before + static_cast<size_t>(at - records));
        *at++ = t;
    };
    tag(session::kTagLine);
    at = session::PutUnsigned(at, 10);
    std::memcpy(at, "plugin \"p\"", 10);
    at += 10;
    tag(session::kTagThread);
    at = session::PutUnsigned(at, 300);
    tag(session::kTagWord);
    *at++ = 0x7F;
    *at++ = 0x03;
    tag(session::kTagSendData);
    at = session::PutUnsigned(at, 1500);  // 1.5 ms after the load
    for (int32_t v : {512, 0, 255, -1}) at = session::PutSigned(at, v);
    at = session::PutUnsigned(at, 6);
    std::memcpy(at, "Kanal", 5);
    at += 5;
    *at++ = session::kNoBackYet;  // its return has a record of its own
    tag(session::kTagBack);
    at = session::PutUnsigned(at, 1);
    at = session::PutUnsigned(at, session::kDLLSendData);
    tag(session::kTagSendDataSameName);
    at = session::PutUnsigned(at, 0);
    for (int32_t v : {1, 0, 7, 0}) at = session::PutSigned(at, v);
    *at++ = 2;  // returned 2 microseconds later
    tag(session::kTagEvent);
    at = session::PutTime(at, 5000000000ull + 2);  // after a pause of more than an hour
    at = session::PutUnsigned(at, 12);
    std::memcpy(at, "call DLLShow", 12);
    at += 12;
    const size_t bytes = file.size() + session::kBlockHeadBytes + static_cast<size_t>(at - records);
    unsigned char head[session::kBlockHeadBytes] = {session::kTagBlock};
    session::PutWord32(session::PutWord32(head + 1, 0), static_cast<uint32_t>(bytes));
    return file + std::string(reinterpret_cast<char*>(head), sizeof head) +
           std::string(reinterpret_cast<char*>(records), static_cast<size_t>(at - records));
}

}  // namespace

TEST(SessionCompactForm, ReadsAsTheTextFormAndACutFileAsItsWholeRecords) {
    const std::string expected =
        "ZEPHYRA-SESSION 2\n"
        "plugin \"p\"\n"
        "1.500 t300 cw037F call DLLSendData 512 0 255 -1 \"Kanal\"\n"
        "1.501 t300 cw037F back DLLSendData\n"
        "1.501 t300 cw037F call DLLSendData 1 0 7 0 \"Kanal\"\n"
        "1.503 t300 cw037F back DLLSendData\n"
        "5000001.505 t300 cw037F call DLLShow\n";
    std::vector<size_t> starts;
    const std::string compact = CompactSession(starts);
    std::string text, error;
    ASSERT_TRUE(session::CompactToText(compact, text, error)) << error;
    EXPECT_EQ(text, expected);
    // A host that dies leaves zeros from the record it was writing on (its
    // tag comes last), or a file cut anywhere: the lines read are a prefix
    // of the whole, never a line the host did not write.
    for (size_t start : starts) {
        ASSERT_TRUE(session::CompactToText(compact.substr(0, start) + std::string(compact.size() - start, '\0'), text, error));
        EXPECT_EQ(expected.compare(0, text.size(), text), 0) << start << "\n" << text;
    }
    EXPECT_EQ(text, expected.substr(0, expected.rfind("5000001.505")));
    for (size_t length = compact.find('\n') + 1; length <= compact.size(); ++length) {
        ASSERT_TRUE(session::CompactToText(compact.substr(0, length), text, error)) << length;
        EXPECT_EQ(expected.compare(0, text.size(), text), 0) << length << "\n" << text;
    }
    session::Session read;
    EXPECT_TRUE(session::ParseSession(text, read, error)) << error;
    EXPECT_FALSE(read.ended);
}

TEST(SessionValue, ATextWithNulsReachesThePluginWhole) {
    KitValue value;
    std::string error;
    ASSERT_TRUE(plugincheck::BuildValue("text:\"a\\x00b\\x00\"", value, error)) << error;
    const char* chars = static_cast<const char*>(value.byref);
    int32_t count = 0;
    std::memcpy(&count, chars - 4, sizeof count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(chars, 4), std::string("a\0b\0", 4));
    zephyra::ReleaseValue(value);
}

}  // namespace recordertests
