/* The words of the host whose call into this module is in progress. */
#include <zephyra/messagevalue.h>

KitFloatingWords KitHostWords = {0, 0};
