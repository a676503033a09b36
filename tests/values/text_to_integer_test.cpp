// The text-to-integer conversion of the number fields: a table of accepted
// and refused texts, and random texts against a reference model of the rule.
#include <zephyra/values.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <regex>

namespace valuetests {

namespace {

struct Accepted {
    const char* text;
    int32_t value;
};

const Accepted kAccepted[] = {
    {"0", 0},           {"123", 123},        {"007", 7},          {"   42", 42},
    {"+7", 7},          {"-7", -7},          {"-0", 0},           {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},        {"$7FFFFFFF", 2147483647},
    {"-$80000000", -2147483647 - 1},         {"$ff", 255},        {"x1f", 31},
    {"X1F", 31},        {"0x10", 16},        {"0XaB", 171},       {"-0x10", -16},
    {"  +$Ff", 255},    {"0x0", 0},          {"$00000000000001", 1},
};

const char* const kRefused[] = {
    "",           " ",          "+",          "-",          "$",          "x",
    "0x",         "-0X",        "12 ",        " 1 2",       "1a",         "- 5",
    "+-5",        "--5",        "2147483648", "-2147483649", "$80000000", "0xFFFFFFFF",
    "-$80000001", "\t5",        "5\n",        "1.0",        "1e3",        "0x-5",
    "$-5",        "00x5",       "0b101",      "$$5",        "0xx5",       "&HFF",
    "99999999999999999999",     "0x1g",       "x 1",        "1,000",      "\xA0" "5",
};

TEST(TextToInteger, AcceptsTheTableOfNumbers) {
    for (const Accepted& a : kAccepted) {
        SCOPED_TRACE(a.text);
        EXPECT_EQ(a.value, zephyra::TextToInteger(a.text));
    }
}

TEST(TextToInteger, RefusesEverythingElseWithTheWholeText) {
    for (const char* text : kRefused) {
        SCOPED_TRACE(text);
        int32_t untouched = 99;
        EXPECT_FALSE(zephyra::TryTextToInteger(text, untouched));
        EXPECT_EQ(99, untouched);
        try {
            zephyra::TextToInteger(text);
            ADD_FAILURE() << "accepted";
        } catch (const zephyra::ConversionError& e) {
            EXPECT_EQ("'" + std::string(text) + "' ist kein gültiger Integerwert", e.what());
        }
    }
}

// The rule, written the other way round: a pattern for the form, and the
// range decided on the digits as a number of any size.
std::optional<int32_t> ReferenceReading(const std::string& text) {
    static const std::regex form("^ *([+-]?)(?:([0-9]+)|(?:\\$|x|X|0x|0X)([0-9a-fA-F]+))$");
    std::smatch match;
    if (!std::regex_match(text, match, form)) return std::nullopt;
    bool hex = match[3].matched;
    std::string digits = hex ? match[3].str() : match[2].str();
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > (hex ? 8u : 10u)) return std::nullopt;
    long long magnitude = std::stoll(digits, nullptr, hex ? 16 : 10);
    long long value = match[1].str() == "-" ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL) return std::nullopt;
    return static_cast<int32_t>(value);
}

// Texts near the grammar: random runs over the characters that matter, and
// well-formed numbers of random width, so both outcomes are frequent.
std::string RandomText(std::mt19937& random) {
    static const std::string alphabet = "  +-$xX0123456789abcdefABCDEFg.\t";
    static const char* const prefixes[] = {"", "", "$", "x", "X", "0x", "0X"};
    std::uniform_int_distribution<int> coin(0, 1);
    std::string text;
    if (coin(random)) {
        int length = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        return text;
    }
    text.append(random() % 3, ' ');
    text += "+- "[random() % 3];
    if (text.back() == ' ') text.pop_back();
    const char* prefix = prefixes[random() % 7];
    text += prefix;
    const char* digits = *prefix ? "0123456789abcdefABCDEF" : "0123456789";
    int width = std::uniform_int_distribution<int>(1, *prefix ? 9 : 11)(random);
    for (int i = 0; i < width; ++i) text += digits[random() % std::strlen(digits)];
    return text;
}

TEST(TextToInteger, AgreesWithTheReferenceOnRandomTexts) {
    std::mt19937 random(20120515);
    int accepted = 0;
    const int kTexts = 100000;
    for (int i = 0; i < kTexts; ++i) {
        std::string text = RandomText(random);
        std::optional<int32_t> expected = ReferenceReading(text);
        int32_t actual = 0;
        bool read = zephyra::TryTextToInteger(text, actual);
        ASSERT_EQ(expected.has_value(), read) << "'" << text << "'";
        if (read) {
            ASSERT_EQ(*expected, actual) << "'" << text << "'";
            ++accepted;
        }
    }
    // Both outcomes must be well represented for the comparison to mean much.
    EXPECT_GT(accepted, kTexts / 5);
    EXPECT_LT(accepted, kTexts * 4 / 5);
}

}  // namespace

}  // namespace valuetests
