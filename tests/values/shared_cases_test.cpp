// The conversion cases of value_cases.txt, which the Pascal units' tests run
// too, through the C value library: each value built as a sender builds it,
// adopted as a receiver adopts it, converted to its text and integer forms.
#include <zephyra/messagevalue.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace valuetests {

namespace {

struct SharedCase {
    int line;
    std::string kind, input, text, integer;
};

std::vector<SharedCase> ReadCases() {
    std::ifstream file(KIT_VALUE_CASES);
    std::vector<SharedCase> cases;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        for (std::string field; std::getline(stream, field, '|');) fields.push_back(field);
        if (line.back() == '|') fields.emplace_back();
        if (fields.size() != 4) ADD_FAILURE() << "value_cases.txt:" << number << ": not four fields";
        else cases.push_back({number, fields[0], fields[1], fields[2], fields[3]});
    }
    return cases;
}

std::string Unmarked(const std::string& field) { return field == "<empty>" ? std::string() : field; }

// The value a sender builds for a case; false for a kind the table does not know.
bool Build(const SharedCase& c, KitValue& value) {
    KitFailure failure = {KIT_OK, nullptr};
    if (c.kind == "empty") return true;
    if (c.kind == "integer") KitMakeIntegerValue(&value, std::stoi(c.input));
    else if (c.kind == "byte") KitMakeByteValue(&value, static_cast<uint8_t>(std::stoi(c.input)));
    else if (c.kind == "boolean") KitMakeBooleanValue(&value, c.input == "true");
    else if (c.kind == "text") {
        std::string text = Unmarked(c.input);
        if (KitMakeTextValue(&value, text.data(), text.size(), &failure) != KIT_OK) return false;
    } else if (c.kind == "array") {
        size_t dots = c.input.find("..");
        if (KitMakeArrayValue(&value, std::stoi(c.input.substr(0, dots)), std::stoi(c.input.substr(dots + 2)),
                              &failure) != KIT_OK)
            return false;
    } else {
        return false;
    }
    return true;
}

TEST(SharedValueCases, EveryCaseGivesTheTableText_AndInteger) {
    std::vector<SharedCase> cases = ReadCases();
    ASSERT_GE(cases.size(), 30u) << "value_cases.txt not read from " << KIT_VALUE_CASES;
    for (const SharedCase& c : cases) {
        SCOPED_TRACE("value_cases.txt:" + std::to_string(c.line) + " " + c.kind + " \"" + c.input + "\"");
        KitValue sent = {};
        ASSERT_TRUE(Build(c, sent));
        KitValue received = sent;  // the image the callee gets
        KitFailure failure = {KIT_OK, nullptr};
        ASSERT_EQ(KIT_OK, KitAdoptValue(&received, &failure));

        char* text = nullptr;
        KitStatus textStatus = KitValueToText(&received, &text, &failure);
        if (c.text == "<fail>") {
            EXPECT_EQ(KIT_NO_CONVERSION, textStatus);
        } else {
            ASSERT_EQ(KIT_OK, textStatus);
            EXPECT_EQ(Unmarked(c.text), std::string(text ? text : "", KitTextLength(text)));
        }
        KitReleaseText(text);
        KitClearFailure(&failure);

        int32_t integer = 0;
        KitStatus integerStatus = KitValueToInteger(&received, &integer, &failure);
        if (c.integer == "<fail>") {
            EXPECT_EQ(KIT_NO_CONVERSION, integerStatus);
            if (c.kind == "text") {
                EXPECT_EQ("'" + Unmarked(c.input) + "' ist kein g\xFCltiger Integerwert",
                          std::string(failure.text ? failure.text : "", KitTextLength(failure.text)));
            }
        } else {
            ASSERT_EQ(KIT_OK, integerStatus);
            EXPECT_EQ(std::stoi(c.integer), integer);
        }
        KitClearFailure(&failure);
        KitReleaseValue(&received);
        KitReleaseValue(&sent);
    }
}

}  // namespace

}  // namespace valuetests
