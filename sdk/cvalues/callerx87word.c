/* The x87 control word of the host whose call into this module is in
 * progress (<zephyra/messagevalue.h>). */
#include <zephyra/messagevalue.h>

uint16_t KitHostX87Word = 0;
