/* The entry-point table and the message catalogue as the C headers hold
 * them, one row a line, in the form contracttables.lpr prints them from the
 * generated Pascal unit: the test compares the two outputs. */
#include <zephyra/messagesystem.h>
#include <zephyra/messagevalue.h>

#include <stdio.h>

#define PRINT_ENTRY(name, alternative, bytes, result, program, output) \
    printf("entry %s [%s] %d %s %s %s\n", #name, #alternative, bytes, #result, #program, #output);
#define PRINT_MESSAGE(name, number, direction, data1, data2, low, high) \
    printf("message %s %d %s %s %s %d %d\n", #name, number, #direction, #data1, #data2, low, high);

int main(void) {
    ZEPHYRA_ENTRY_POINTS(PRINT_ENTRY)
    ZEPHYRA_MESSAGES(PRINT_MESSAGE)
    printf("limits %d %d %d %s %s\n", KIT_CHANNEL_COUNT, KIT_NAME_BLOCK_SIZE, KIT_NAME_MAX_CHARS, KIT_KIND_PROGRAM_PLUGIN,
           KIT_KIND_OUTPUT_PLUGIN);
    printf("values %u %d %lu %u %u %u\n", (unsigned)VT_ANSITEXT, KIT_CONSTANT_TEXT_BLOCK, (unsigned long)KIT_EXCEPTION_CODE,
           KIT_MAX_RAISED_TEXT, (unsigned)sizeof(KitValue), (unsigned)sizeof(KitNameBlock));
    return 0;
}
