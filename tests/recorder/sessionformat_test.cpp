// The session's texts and values: what the recorder writes, the replay reads
// back as it was, and a token that is none is refused.
#include <gtest/gtest.h>

#include <cstring>

#include <zephyra/values.hpp>

#include "sessionfile/sessiontext.h"
#include "sessionfile/sessionvalue.h"

namespace recordertests {

TEST(SessionText, QuotedTextsComeBackAsTheyWere) {
    const std::string texts[] = {"", "Kanal 1", "a \"quoted\" word", "back\\slash", std::string("nul\0in", 6),
                                 "line\r\nbreak\ttab", "Schlie\xDF" "en \xE4\xF6\xFC", "\x7F\x01"};
    for (const std::string& text : texts) {
        std::string quoted = session::Quoted(text);
        EXPECT_EQ(quoted.find_first_of("\r\n"), std::string::npos) << quoted;  // one line, whatever the text
        std::vector<std::string> tokens;
        std::string error, back;
        ASSERT_TRUE(session::SplitTokens("x " + quoted + " y", tokens, error)) << error;
        ASSERT_EQ(tokens.size(), 3u) << quoted;
        ASSERT_TRUE(session::Unquote(tokens[1], 0, back)) << quoted;
        EXPECT_EQ(back, text);
    }
    std::string text;
    for (const char* broken : {"\"open", "\"bad \\q escape\"", "\"\\x4\"", "no quote", "\"after\"x"})
        EXPECT_FALSE(session::Unquote(broken, 0, text)) << broken;
}

TEST(SessionValue, EveryKindRoundTripsThroughItsToken) {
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
        EXPECT_EQ(token, i < 5 ? std::string(tokens[i]) : std::string("raw:0500000000000000000000000000F83F"));
        session::ParsedValue parsed;
        std::string error;
        EXPECT_TRUE(session::ParseValueToken(token, parsed, error)) << token << ": " << error;
        if (i == 5) {
            EXPECT_EQ(std::memcmp(parsed.raw, &values[5], sizeof values[5]), 0);
        }
    }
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
    for (const char* token : {"int:", "int:12x", "byte:256", "bool:yes", "bool:0x10000", "text:unquoted",
                              "array:0..2:[1,2]", "array:0..x:[1]", "raw:00", "float:1.5", ""}) {
        EXPECT_FALSE(session::ParseValueToken(token, parsed, error)) << token;
        EXPECT_NE(error.find("is no message value"), std::string::npos) << token;
    }
}

}  // namespace recordertests
