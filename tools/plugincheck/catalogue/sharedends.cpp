#include "sharedends.h"

namespace plugincheck {

namespace {

bool EndedTheSameWay(const CheckResult& carrier, const CheckResult& row) {
    return row.status() == carrier.status() && row.endedIn == carrier.endedIn;
}

}  // namespace

void FoldSharedEnds(std::vector<CheckResult>& results) {
    for (size_t i = 0; i < results.size(); ++i) {
        const CheckResult& carrier = results[i];
        if (carrier.endedIn.empty() || (carrier.status() != CheckStatus::Hung && carrier.status() != CheckStatus::Crashed))
            continue;
        for (size_t j = i + 1; j < results.size(); ++j) {
            CheckResult& row = results[j];
            if (!EndedTheSameWay(carrier, row)) continue;
            row.verdict = MakeVerdict(CheckStatus::Skipped, "not run: needs " + carrier.endedIn + ", which " +
                                                                StatusName(carrier.status()) + " (see " + carrier.name + ")");
            row.endedIn.clear();
        }
    }
}

}  // namespace plugincheck
