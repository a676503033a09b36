/*
 * The entry points of the contract, one row each: the one table that hosts,
 * the checker, the tests and the author kit's export-file generation read.
 *
 *   X(name, alternative, argument bytes, result, program plugin, output plugin)
 *
 * name         the export name, undecorated and case-sensitive, in the order
 *              in which a host looks the names up;
 * alternative  the name a host looks up only when `name` is not exported
 *              (and then calls in its place, the same way), or empty;
 * bytes        the argument bytes the stdcall callee removes (the N of its
 *              decorated symbol name@N);
 * result       NONE, BOOLEAN (one byte in AL) or TEXT (address of a
 *              NUL-terminated text owned by the plugin);
 * program,     what a program plugin (kind "Input") and an output plugin
 * output       (kind "Output") do with it:
 *              REQUIRED  the kind exports it;
 *              OPTIONAL  it may be left out (a host calls it only when it is
 *                        exported); the kind's default export set has it;
 *              EXTRA     it may be exported (a host calls it only then); the
 *                        default export set leaves it out;
 *              UNUSED    a host never calls it for this kind.
 *              The default export set, REQUIRED and OPTIONAL, is what
 *              zephyra_plugin() exports when no EXPORTS are listed.
 *
 * cmake/PluginAuthorKit.cmake reads the rows from this file: keep each row
 * in this plain form, on one line.
 */
#ifndef ZEPHYRA_ENTRYPOINTS_H
#define ZEPHYRA_ENTRYPOINTS_H

#define ZEPHYRA_ENTRY_POINTS(X) \
    X(DLLCreate, DLLActivate, 20, NONE, REQUIRED, REQUIRED) \
    X(DLLStart, , 0, NONE, OPTIONAL, OPTIONAL) \
    X(DLLDestroy, DLLDeactivate, 0, BOOLEAN, REQUIRED, REQUIRED) \
    X(DLLIdentify, , 0, TEXT, REQUIRED, REQUIRED) \
    X(DLLGetVersion, , 0, TEXT, REQUIRED, REQUIRED) \
    X(DLLGetName, , 0, TEXT, REQUIRED, REQUIRED) \
    X(DLLConfigure, , 0, NONE, UNUSED, REQUIRED) \
    X(DLLShow, , 0, NONE, REQUIRED, UNUSED) \
    X(DLLAbout, , 0, NONE, UNUSED, REQUIRED) \
    X(DLLSendData, , 20, NONE, REQUIRED, REQUIRED) \
    X(DLLIsSending, , 0, BOOLEAN, EXTRA, EXTRA) \
    X(DLLSendMessage, , 36, NONE, REQUIRED, REQUIRED)

/* The number of rows, and of names with the alternatives. */
#define ZEPHYRA_ENTRY_POINT_ROWS 12
#define ZEPHYRA_ENTRY_POINT_NAMES 14

/* The kinds' columns as constants, for code that reads the rows:
 * KIT_EXPORT_##program. */
enum KitExportRule { KIT_EXPORT_REQUIRED, KIT_EXPORT_OPTIONAL, KIT_EXPORT_EXTRA, KIT_EXPORT_UNUSED };

#endif /* ZEPHYRA_ENTRYPOINTS_H */
