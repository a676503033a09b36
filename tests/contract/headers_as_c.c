/* The contract headers are usable from C: this file fails the build when
 * they stop compiling as strict C11 (see CMakeLists.txt). */
#include <zephyra/entrypoints.h>
#include <zephyra/messagesystem.h>
#include <zephyra/messagevalue.h>
#include <zephyra/plugininterface.h>

int KitHeadersCompileAsC(void) { return MSG_NEW + (int)sizeof(HostCallbacks); }

/* The names of the table, with the bytes and kinds a C user reads from it:
 * here the default export set of a program plugin. */
#define KIT_COUNT_PROGRAM(name, alternative, bytes, result, program, output) +(KIT_EXPORT_##program <= KIT_EXPORT_OPTIONAL)
int KitProgramPluginExportsFromC(void) { return 0 ZEPHYRA_ENTRY_POINTS(KIT_COUNT_PROGRAM); }
