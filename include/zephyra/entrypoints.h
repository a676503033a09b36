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
 * program,     1 when a program plugin (kind "Input") or an output plugin
 * output       (kind "Output") exports it, else 0.
 *
 * cmake/PluginAuthorKit.cmake reads the rows from this file: keep each row
 * in this plain form, on one line.
 */
#ifndef ZEPHYRA_ENTRYPOINTS_H
#define ZEPHYRA_ENTRYPOINTS_H

#define ZEPHYRA_ENTRY_POINTS(X) \
    X(DLLCreate, DLLActivate, 20, NONE, 1, 1) \
    X(DLLStart, , 0, NONE, 1, 1) \
    X(DLLDestroy, DLLDeactivate, 0, BOOLEAN, 1, 1) \
    X(DLLIdentify, , 0, TEXT, 1, 1) \
    X(DLLGetVersion, , 0, TEXT, 1, 1) \
    X(DLLGetName, , 0, TEXT, 1, 1) \
    X(DLLConfigure, , 0, NONE, 0, 1) \
    X(DLLShow, , 0, NONE, 1, 0) \
    X(DLLAbout, , 0, NONE, 0, 1) \
    X(DLLSendData, , 20, NONE, 1, 1) \
    X(DLLIsSending, , 0, BOOLEAN, 0, 0) \
    X(DLLSendMessage, , 36, NONE, 1, 1)

/* The number of rows, and of names with the alternatives. */
#define ZEPHYRA_ENTRY_POINT_ROWS 12
#define ZEPHYRA_ENTRY_POINT_NAMES 14

#endif /* ZEPHYRA_ENTRYPOINTS_H */
