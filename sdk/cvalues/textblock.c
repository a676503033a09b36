/* Counted text blocks: making, sharing, and the failure texts built as
 * blocks. */
#include "failures.h"
#include "textheap.h"

#include <limits.h>

KitStatus KitNewTextSpace(size_t length, char **text, KitFailure *failure) {
    const size_t maxLength = (size_t)LONG_MAX - sizeof(KitTextBlockHeader) - 1;
    KitTextBlockHeader *header;
    char *characters;
    if (length == 0) {
        *text = NULL;
        return KIT_OK;
    }
    if (length > maxLength) return KitFail(failure, KIT_REFUSED, "Der Text ist zu lang");
    header = (KitTextBlockHeader *)KitAllocateTextBlock(sizeof(KitTextBlockHeader) + length + 1);
    if (!header) return KitFail(failure, KIT_NO_MEMORY, NULL);
    header->count = 1;
    header->length = (LONG)length;
    characters = (char *)(header + 1);
    characters[length] = '\0';
    *text = characters;
    return KIT_OK;
}

KitStatus KitNewText(const char *chars, size_t length, char **text, KitFailure *failure) {
    KitStatus status = KitNewTextSpace(length, text, failure);
    if (status == KIT_OK && length > 0) memcpy(*text, chars, length);
    return status;
}

KitStatus KitShareText(char *text, char **shared, KitFailure *failure) {
    if (text && KitIsConstantText(text)) return KitNewText(text, KitTextLength(text), shared, failure);
    if (text) KitReferenceText(text);
    *shared = text;
    return KIT_OK;
}
