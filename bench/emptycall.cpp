#include "emptycall.h"

namespace bench {

void EmptyCall(KitValue&) {}

}  // namespace bench
