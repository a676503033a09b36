// demoplugin with one fault: its "Grand" slider sends the flash master's
// message number (6) instead of the grand master's (5). Everything else is
// demoplugin's own source, so a replay against this fixture must report
// exactly that one difference.
#include <zephyra/messagesystem.h>

#define MSG_GRAND_MASTER MSG_FLASH_MASTER
#include "sendingcontrols.cpp"
