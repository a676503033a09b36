// The C++ face of the C value routines: their failures become exceptions.
#include <zephyra/values.hpp>

#include <new>

namespace zephyra {

void ThrowFailure(KitFailure& failure) {
    KitStatus status = failure.status;
    std::string text(failure.text ? failure.text : "", KitTextLength(failure.text));
    KitClearFailure(&failure);
    if (status == KIT_NO_MEMORY) throw std::bad_alloc();
    if (status == KIT_NO_CONVERSION) throw ConversionError(text);
    throw std::runtime_error(text);
}

void MakeArrayValue(KitValue& target, LONG lowerBound, LONG upperBound) {
    KitFailure failure = {KIT_OK, nullptr};
    ThrowOnFailure(KitMakeArrayValue(&target, lowerBound, upperBound, &failure), failure);
}

void SetArrayElement(KitValue& target, LONG index, int32_t value) {
    KitFailure failure = {KIT_OK, nullptr};
    ThrowOnFailure(KitSetArrayElement(&target, index, value, &failure), failure);
}

AnsiText ValueToText(const KitValue& value) {
    KitFailure failure = {KIT_OK, nullptr};
    char* text = nullptr;
    ThrowOnFailure(KitValueToText(&value, &text, &failure), failure);
    return AnsiText::Adopt(text);
}

int32_t ValueToInteger(const KitValue& value) {
    KitFailure failure = {KIT_OK, nullptr};
    int32_t result = 0;
    ThrowOnFailure(KitValueToInteger(&value, &result, &failure), failure);
    return result;
}

int32_t TextToInteger(const std::string& text) {
    KitFailure failure = {KIT_OK, nullptr};
    int32_t result = 0;
    ThrowOnFailure(KitTextToInteger(text.data(), text.size(), &result, &failure), failure);
    return result;
}

}  // namespace zephyra
