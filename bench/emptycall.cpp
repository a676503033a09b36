#include "emptycall.h"

void EmptyCall(KitValue&) {}
