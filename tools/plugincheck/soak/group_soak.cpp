// Group "soak": runs the soak in this child process and reports its figures.
#include "plugincheck/child/groupprotocol.h"
#include "soakdriver.h"

namespace plugincheck {

void RunSoakGroup(const ChildOptions& options) {
    EmitLine(FormatSoakLine(RunSoak(options)));
}

}  // namespace plugincheck
