#include "rowrunner.h"

#include "plugincheck/desktop/desktopprobe.h"

namespace plugincheck {

std::string MissingResource(Resource resource) {
    if (resource != Resource::Desktop) return {};
    // The child that runs such a row makes windows anyway: the probe costs it one more.
    static const std::string missing = MissingDesktop();
    return missing.empty() ? missing : "this check shows or works the plugin's windows, and there is " + missing;
}

std::string UnmetNeed(const std::vector<std::string>& needs, const RunPlan& plan,
                      const std::map<std::string, CheckStatus>& done) {
    for (const std::string& need : needs) {
        auto found = done.find(need);
        if (found == done.end())
            return "needs " + need + (plan.crashed.count(need) ? ", which did not finish in an earlier run"
                                                              : ", which the filters left out");
        if (found->second != CheckStatus::Pass && found->second != CheckStatus::Warning)
            return "needs " + need + ", which " +
                   (found->second == CheckStatus::Skipped ? std::string("was skipped")
                                                          : std::string("ended as ") + StatusName(found->second));
    }
    return {};
}

}  // namespace plugincheck
