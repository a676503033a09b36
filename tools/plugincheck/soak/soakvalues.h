// Random message values for the soak: every kind that crosses the interface,
// with edge payloads, plus kinds no host should send (null, floating point,
// wide text, unknown codes) and garbage in the reserved words. Values that
// own something (arrays, wide texts) are released by Release after the call.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "plugincheck/memory/checkertext.h"

#include <zephyra/plugininterface.h>

namespace plugincheck {

class SoakValues {
public:
    SoakValues();

    KitValue Random(std::mt19937& rng);
    void Release(KitValue& value) noexcept;
    // The number of the checker's text blocks left wrong (a changed count is put back).
    int VerifyTexts();

private:
    std::vector<std::unique_ptr<CheckerText>> texts_;
};

}  // namespace plugincheck
