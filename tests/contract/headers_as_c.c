/* The contract headers are usable from C: this file fails the build when
 * they stop compiling as strict C11 (see CMakeLists.txt). */
#include <zephyra/messagesystem.h>
#include <zephyra/plugininterface.h>

int KitHeadersCompileAsC(void) { return MSG_NEW + (int)sizeof(HostCallbacks); }
