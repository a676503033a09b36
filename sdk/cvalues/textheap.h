/* Allocation of text blocks from this module's text heap. */
#ifndef ZEPHYRA_CVALUES_TEXTHEAP_H
#define ZEPHYRA_CVALUES_TEXTHEAP_H

#include <zephyra/messagevalue.h>

/* `bytes` from this module's text heap; null when there is no memory. */
void *KitAllocateTextBlock(size_t bytes);

/* A new block of this module for `length` characters (not yet written) and
 * the NUL, count 1; null for length 0. */
KitStatus KitNewTextSpace(size_t length, char **text, KitFailure *failure);

#endif
