// The cost of one zephyra::AdoptValue + zephyra::ReleaseValue pair, as a receiver pays it for
// every value of every call, per kind, against a pair of empty calls in the
// same run.
#include "processwatch/bestofrounds.h"
#include "emptycall.h"

#include <zephyra/values.hpp>

#include <cstdio>
#include <functional>

namespace {

// Nanoseconds per pass of `step` on a fresh copy of the image, best of five.
double NanosecondsPerPass(const KitValue& image, void (*step)(KitValue&), int passes) {
    return BestNanosecondsPer(passes, [&](long n) {
        for (long i = 0; i < n; ++i) {
            KitValue received = image;
            step(received);
        }
    });
}

void TwoEmptyCalls(KitValue& value) {
    bench::EmptyCall(value);
    bench::EmptyCall(value);
}

void AdoptAndRelease(KitValue& value) {
    zephyra::AdoptValue(value);
    zephyra::ReleaseValue(value);
}

struct Kind {
    const char* name;
    std::function<void(KitValue&)> build;
    int passes;
};

}  // namespace

int main() {
    // A block as another module might push it: count -1, never counted.
    static struct {
        LONG count = -1;
        LONG length = 5;
        char chars[6] = "const";
    } constantBlock;

    const Kind kinds[] = {
        {"integer", [](KitValue& v) { zephyra::MakeIntegerValue(v, 144); }, 20000000},
        {"byte", [](KitValue& v) { zephyra::MakeByteValue(v, 200); }, 20000000},
        {"boolean", [](KitValue& v) { zephyra::MakeBooleanValue(v, true); }, 20000000},
        {"empty text", [](KitValue& v) { zephyra::MakeTextValue(v, zephyra::AnsiText()); }, 20000000},
        {"text", [](KitValue& v) { zephyra::MakeTextValue(v, zephyra::AnsiText("Szene Nord")); }, 20000000},
        {"text, constant block", [](KitValue& v) { v.vt = VT_ANSITEXT; v.pcVal = constantBlock.chars; }, 2000000},
        {"array [0..2]", [](KitValue& v) { zephyra::MakeArrayValue(v, 0, 2); }, 1000000},
    };

    zephyra::ScopedValue zero;
    double baseline = NanosecondsPerPass(zero.get(), TwoEmptyCalls, 20000000);
    std::printf("baseline: two empty calls %.2f ns\n\n", baseline);
    std::printf("%-22s %12s %10s\n", "kind", "ns per pair", "x baseline");
    for (const Kind& kind : kinds) {
        zephyra::ScopedValue image;
        kind.build(image.get());
        double pair = NanosecondsPerPass(image.get(), AdoptAndRelease, kind.passes);
        std::printf("%-22s %12.2f %10.2f\n", kind.name, pair, pair / baseline);
    }
    return 0;
}
