// The reference of every check as markdown (plugincheck --reference), made
// from the rows alone, so that doc/checks.md says what the checker runs.
#pragma once

#include <cstdio>

namespace plugincheck {

void PrintReference(std::FILE* out);

}  // namespace plugincheck
