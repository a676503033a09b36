// The text form and the integer form of every kind a receiver may be sent,
// read the way a receiver reads them: from an adopted image, once as the
// sender built it and once with garbage in every byte the kind does not use.
#include "valuebytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace valuetests {

namespace {

using Builder = std::function<void(KitValue&)>;

// Returns a recipe rather than a value, because each case is built twice, once per pass. Only the
// pointer is captured, so the text must outlive the table, as string literals do.
Builder Text(const char* text) {
    return [text](KitValue& v) { zephyra::MakeTextValue(v, zephyra::AnsiText(text)); };
}

// A null argument gives a null BSTR, which must read as the empty text and has no integer form.
Builder Wide(const wchar_t* text) {
    return [text](KitValue& v) {
        v.vt = VT_BSTR;
        v.bstrVal = text ? SysAllocString(text) : nullptr;
    };
}

// Serves VT_R8 and VT_DATE alike, as both keep an 8-byte double in the same place. A date counts
// days from 30 December 1899, so 2.5 is noon on 1 January 1900.
Builder Double(VARTYPE type, double number) {
    return [type, number](KitValue& v) {
        v.vt = type;
        v.dblVal = number;
    };
}

// Sets no payload. It suits kinds that have none, and kinds whose conversion is refused on the
// type alone, such as VT_UI8.
Builder TypeOnly(VARTYPE type) {
    return [type](KitValue& v) { v.vt = type; };
}

struct ConversionCase {
    const char* name;
    Builder build;
    // Scribble spares this many bytes. Too small a number would overwrite data the conversion
    // needs, too large a number would leave unused bytes untested. Texts and arrays use 4, the
    // size of a pointer in this 32-bit build.
    size_t payloadBytes;                 // bytes of the payload the kind uses
    // An empty string here is an expected result, unlike nullopt: VT_EMPTY reads as "", while
    // VT_NULL must throw.
    std::optional<std::string> text;     // nullopt: no text form
    std::optional<int32_t> integer;      // nullopt: no integer form
    // Left null, the case checks only that a ConversionError is thrown, not what it says.
    const char* integerError = nullptr;  // the failure's text, where it is fixed
};

// For texts the platform's reading wins over the kit's own: "$10" is currency and gives 10, not
// 16, while "$1F" is no currency amount and falls to the hex reading, 31. Fractions round half to
// even, so 2.5 gives 2 and 3.5 gives 4. The range is judged after rounding: -2147483648.5 becomes
// the lowest integer and passes, 2147483647.5 becomes 2147483648 and is refused. Currency is
// stored in ten-thousandths, so 25000 stands for 2.5. A boolean true gives -1, but the text "True"
// gives 1.
const ConversionCase kCases[] = {
    // The kinds of the interface.
    {"integer -5", [](KitValue& v) { zephyra::MakeIntegerValue(v, -5); }, 4, "-5", -5},
    {"integer min", [](KitValue& v) { zephyra::MakeIntegerValue(v, -2147483647 - 1); }, 4, "-2147483648", -2147483647 - 1},
    {"byte 200", [](KitValue& v) { zephyra::MakeByteValue(v, 200); }, 1, "200", 200},
    {"byte 255", [](KitValue& v) { zephyra::MakeByteValue(v, 255); }, 1, "255", 255},
    {"boolean true", [](KitValue& v) { zephyra::MakeBooleanValue(v, true); }, 2, "True", -1},
    {"boolean false", [](KitValue& v) { zephyra::MakeBooleanValue(v, false); }, 2, "False", 0},
    {"text 123", Text("123"), 4, "123", 123},
    {"text 42", Text("42"), 4, "42", 42},
    {"text of letters", Text("abc"), 4, "abc", std::nullopt, "'abc' ist kein gültiger Integerwert"},
    {"text with umlaut", Text("Grüße"), 4, "Grüße", std::nullopt, "'Grüße' ist kein gültiger Integerwert"},
    {"empty text", Text(""), 4, "", std::nullopt, "'' ist kein gültiger Integerwert"},
    {"text True", Text("True"), 4, "True", 1},
    {"text tRuE", Text("tRuE"), 4, "tRuE", 1},
    {"text FALSE", Text("FALSE"), 4, "FALSE", 0},
    {"text platform boolean", Text("#TRUE#"), 4, "#TRUE#", 1},
    {"text platform decimal", Text("2.5"), 4, "2.5", 2},
    {"text platform blanks", Text(" 12 "), 4, " 12 ", 12},
    {"text platform thousands", Text("1,000"), 4, "1,000", 1000},
    {"text platform currency before ours", Text("$10"), 4, "$10", 10},
    {"text hex after x", Text("x1F"), 4, "x1F", 31},
    {"text hex after 0x", Text("-0x10"), 4, "-0x10", -16},
    {"text out of range", Text("99999999999"), 4, "99999999999", std::nullopt,
     "'99999999999' ist kein gültiger Integerwert"},
    {"text hex after $", Text("$1F"), 4, "$1F", 31},
    {"text hex out of range", Text("0x80000000"), 4, "0x80000000", std::nullopt},
    {"text trailing letters", Text("12abc"), 4, "12abc", std::nullopt},
    {"array", [](KitValue& v) { zephyra::MakeArrayValue(v, 0, 2); }, 4, std::nullopt, std::nullopt},
    // Kinds no host should send, read all the same.
    {"empty", TypeOnly(VT_EMPTY), 0, "", 0},
    {"null", TypeOnly(VT_NULL), 0, std::nullopt, std::nullopt},
    {"short -300", [](KitValue& v) { v.vt = VT_I2; v.iVal = -300; }, 2, "-300", -300},
    {"signed byte -7", [](KitValue& v) { v.vt = VT_I1; v.cVal = -7; }, 1, "-7", -7},
    {"word 65535", [](KitValue& v) { v.vt = VT_UI2; v.uiVal = 65535; }, 2, "65535", 65535},
    {"unsigned max integer", [](KitValue& v) { v.vt = VT_UI4; v.ulVal = 2147483647u; }, 4, "2147483647", 2147483647},
    {"unsigned above", [](KitValue& v) { v.vt = VT_UI4; v.ulVal = 4294967295u; }, 4, "4294967295", std::nullopt,
     "'4294967295' ist kein gültiger Integerwert"},
    {"int64 min integer", [](KitValue& v) { v.vt = VT_I8; v.llVal = -2147483648LL; }, 8, "-2147483648", -2147483647 - 1},
    {"int64 above", [](KitValue& v) { v.vt = VT_I8; v.llVal = 2147483648LL; }, 8, "2147483648", std::nullopt},
    {"int64 below", [](KitValue& v) { v.vt = VT_I8; v.llVal = -2147483649LL; }, 8, "-2147483649", std::nullopt},
    {"double 2.5", Double(VT_R8, 2.5), 8, "2.5", 2},
    {"double 3.5", Double(VT_R8, 3.5), 8, "3.5", 4},
    {"double -2.5", Double(VT_R8, -2.5), 8, "-2.5", -2},
    {"double 2.6", Double(VT_R8, 2.6), 8, "2.6", 3},
    {"double -0.5", Double(VT_R8, -0.5), 8, "-0.5", 0},
    {"double lowest half", Double(VT_R8, -2147483648.5), 8, "-2147483648.5", -2147483647 - 1},
    {"double rounds past max", Double(VT_R8, 2147483647.5), 8, "2147483647.5", std::nullopt,
     "'2147483647.5' ist kein gültiger Integerwert"},
    {"single 1.5", [](KitValue& v) { v.vt = VT_R4; v.fltVal = 1.5f; }, 4, "1.5", 2},
    {"currency 2.5", [](KitValue& v) { v.vt = VT_CY; v.cyVal.int64 = 25000; }, 8, "2.5", 2},
    {"currency 3.5", [](KitValue& v) { v.vt = VT_CY; v.cyVal.int64 = 35000; }, 8, "3.5", 4},
    {"currency too large", [](KitValue& v) { v.vt = VT_CY; v.cyVal.int64 = 21474836480000LL; }, 8, "2147483648", std::nullopt},
    {"date noon", Double(VT_DATE, 2.5), 8, "1/1/1900 12:00:00 PM", 2},
    {"wide text 123", Wide(L"123"), 4, "123", 123},
    {"wide text true", Wide(L"true"), 4, "true", 1},
    {"wide text in code page", Wide(L"Gr\u00FC\u00DFe \u20AC"), 4, "Grüße €", std::nullopt},
    {"wide null", Wide(nullptr), 4, "", std::nullopt},
    {"unsigned 64-bit", TypeOnly(VT_UI8), 8, std::nullopt, std::nullopt},
};

// Checks both forms on the same value, so the text conversion must leave it fit for the integer
// conversion that follows.
void ExpectForms(const ConversionCase& c, const KitValue& value) {
    if (c.text) {
        EXPECT_EQ(*c.text, zephyra::ValueToText(value).str());
    } else {
        EXPECT_THROW(zephyra::ValueToText(value), zephyra::ConversionError);
    }
    if (c.integer) {
        EXPECT_EQ(*c.integer, zephyra::ValueToInteger(value));
        return;
    }
    // Written out instead of EXPECT_THROW because the message is compared too. An exception of
    // another type is not caught here and fails the test.
    try {
        int32_t unexpected = zephyra::ValueToInteger(value);
        // Reached only when nothing was thrown. The failure is not fatal, so the caller still
        // releases the value and the remaining cases run.
        ADD_FAILURE() << "integer form " << unexpected;
    } catch (const zephyra::ConversionError& e) {
        if (c.integerError) {
            EXPECT_STREQ(c.integerError, e.what());
        }
    }
}

TEST(ValueConversion, EveryKindReadsAsItsTextAndIntegerForm) {
    for (const ConversionCase& c : kCases) {
        for (bool scribbled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (scribbled ? ", garbage in unused bytes" : ""));
            zephyra::ScopedValue sent;
            c.build(sent.get());
            // Scribbling comes before the copy, so the receiver's image carries the garbage too.
            // It also stays in the sender's value, whose release must therefore rely on nothing
            // but the type and the used bytes.
            if (scribbled) Scribble(sent.get(), c.payloadBytes);
            KitValue received = sent.get();
            // Gives the receiver a hold of its own on the content, separate from the sender's; the
            // release after the checks gives back just that one.
            zephyra::AdoptValue(received);
            ExpectForms(c, received);
            zephyra::ReleaseValue(received);
        }
    }
}

TEST(ValueConversion, TheTextFormOfATextSharesItsBlock) {
    zephyra::ScopedValue value;
    zephyra::MakeTextValue(value.get(), zephyra::AnsiText("geteilt"));
    zephyra::AnsiText text = zephyra::ValueToText(value.get());
    EXPECT_EQ(value.get().pcVal, text.Payload());
    // One reference belongs to the value and one to the text; a conversion that copied would show
    // a count of 1.
    EXPECT_EQ(2, BlockCount(text.Payload()));
}

TEST(ValueConversion, TheConversionErrorNamesTheWholeText) {
    zephyra::ScopedValue value;
    // The leading blank and the trailing letter must both come back in the message: it quotes the
    // text as sent, not a trimmed or partly read one.
    zephyra::MakeTextValue(value.get(), zephyra::AnsiText(" 12 x"));
    try {
        zephyra::ValueToInteger(value.get());
        FAIL() << "no conversion error";
    } catch (const zephyra::ConversionError& e) {
        EXPECT_STREQ("' 12 x' ist kein gültiger Integerwert", e.what());
        // The comparison above would also hold if both literals were encoded in UTF-8, where the
        // umlaut takes two bytes. Looking for the single byte FC pins the encoding itself. The
        // escape ends before the "l", which is no hex digit.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("g\xFCltig"));  // code page 1252
    }
}

}  // namespace

}  // namespace valuetests
