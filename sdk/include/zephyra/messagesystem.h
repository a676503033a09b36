/*
 * The message catalogue: every message number that host and plugin exchange
 * through DLLSendMessage (to the plugin) and CallbackSendMessage (to the host),
 * one row each: the one table that the message numbers, the checker, the tests
 * and the hosts read.
 *
 *   X(name, number, direction, Data1, Data2, low, high)
 *
 * direction  TO_HOST (the plugin calls CallbackSendMessage), TO_PLUGIN (the
 *            host calls DLLSendMessage) or BOTH (both, with the same contents);
 * Data1,     what the value carries: a value kind of messagevalue.h (INTEGER,
 * Data2      BYTE, BOOLEAN, TEXT, ARRAY: three integers at 0, 1, 2), or
 *            TEXT_FORM (any value with a text form), INTEGER_FORM (any value
 *            with an integer form), NOT_READ (the receiver does not read it),
 *            BYTE_TO_HOST (to the host the one-byte value, to a plugin not
 *            read); a sender passes the one-byte value 0 for BYTE in Data2 and
 *            for NOT_READ;
 * low, high  the range of Data1's number where the catalogue gives one, else
 *            0, 0.
 *
 * A receiver reads the low 8 bits of the MSG slot. Scene and effect IDs travel
 * as GUID text ("{86F714CE-B376-45FB-847F-DCF81A4DB132}", 38 characters, upper
 * case) and are compared as GUIDs, never as texts; the all-zero GUID text means
 * no scene. Data1 of MSG_AUDIO_MUTE is true for muted, of MSG_BEAT_IMPULSE
 * always true; Data2 of MSG_PLUGINSCENE_NEW is the scene's name, of
 * MSG_PLUGINSCENE_RENAME its new name; MSG_MIDI_IN and MSG_MIDI_OUT carry
 * [status, data1, data2]; Data1 of MSG_OPEN_LIBRARY is a plugin scene's ID or
 * the all-zero GUID text.
 */
#ifndef ZEPHYRA_MESSAGESYSTEM_H
#define ZEPHYRA_MESSAGESYSTEM_H

#include "plugininterface.h"

#define ZEPHYRA_MESSAGES(X) \
    X(MSG_AUDIO_VOLUME, 2, TO_HOST, INTEGER, BYTE, 0, 100) \
    X(MSG_AUDIO_MUTE, 3, TO_HOST, BOOLEAN, BYTE, 0, 0) \
    X(MSG_GRAND_MASTER, 5, TO_HOST, INTEGER, BYTE, 0, 255) \
    X(MSG_FLASH_MASTER, 6, TO_HOST, INTEGER, BYTE, 0, 255) \
    X(MSG_DEBUGLOG_ENTRY, 7, TO_HOST, TEXT, BYTE, 0, 0) \
    X(MSG_BEATBOX_TEMPO, 9, TO_HOST, INTEGER, BYTE, 1, 60000) \
    X(MSG_NEW, 10, TO_PLUGIN, TEXT_FORM, NOT_READ, 0, 0) \
    X(MSG_OPEN, 11, TO_PLUGIN, TEXT_FORM, NOT_READ, 0, 0) \
    X(MSG_SAVE, 12, TO_PLUGIN, TEXT_FORM, NOT_READ, 0, 0) \
    X(MSG_BEAT_IMPULSE, 13, TO_HOST, BOOLEAN, BYTE, 0, 0) \
    X(MSG_MIDI_IN, 15, TO_HOST, ARRAY, BYTE, 0, 0) \
    X(MSG_SCENE_START, 16, TO_HOST, TEXT, BYTE, 0, 0) \
    X(MSG_SCENE_STOP, 17, TO_HOST, TEXT, BYTE, 0, 0) \
    X(MSG_SPEED_MASTER, 18, TO_HOST, INTEGER, BYTE, 0, 512) \
    X(MSG_AUDIO_TIMECODE, 19, TO_PLUGIN, INTEGER_FORM, NOT_READ, 0, 0) \
    X(MSG_MIDI_OUT, 21, TO_HOST, ARRAY, BYTE, 0, 0) \
    X(MSG_OPEN_LIBRARY, 23, TO_HOST, TEXT, BYTE, 0, 0) \
    X(MSG_PLUGINSCENE_NEW, 25, TO_HOST, TEXT, TEXT, 0, 0) \
    X(MSG_PLUGINSCENE_RENAME, 26, BOTH, TEXT, TEXT, 0, 0) \
    X(MSG_PLUGINSCENE_DELETE, 27, BOTH, TEXT, BYTE_TO_HOST, 0, 0) \
    X(MSG_PLUGINSCENE_STARTED, 28, TO_PLUGIN, TEXT, NOT_READ, 0, 0) \
    X(MSG_PLUGINSCENE_STOPPED, 29, TO_PLUGIN, TEXT, NOT_READ, 0, 0) \
    X(MSG_PLUGINSCENE_EDIT, 30, TO_PLUGIN, TEXT, NOT_READ, 0, 0)

/* The number of rows. */
#define ZEPHYRA_MESSAGE_ROWS 23

/* The table's directions and contents as constants, for code that reads the
 * rows: KIT_MESSAGE_##direction, KIT_DATA_##data1. BOTH is TO_HOST | TO_PLUGIN. */
enum KitMessageDirection { KIT_MESSAGE_TO_HOST = 1, KIT_MESSAGE_TO_PLUGIN = 2, KIT_MESSAGE_BOTH = 3 };
enum KitMessageData {
    KIT_DATA_INTEGER,
    KIT_DATA_BYTE,
    KIT_DATA_BOOLEAN,
    KIT_DATA_TEXT,
    KIT_DATA_ARRAY,
    KIT_DATA_TEXT_FORM,
    KIT_DATA_INTEGER_FORM,
    KIT_DATA_NOT_READ,
    KIT_DATA_BYTE_TO_HOST
};

/*
 * The numbers as enumeration constants of the table, so C and C++ alike can
 * use them as case labels; a MSG slot is compared after taking its low byte.
 */
#define KIT_MESSAGE_CONSTANT(name, number, direction, data1, data2, low, high) name = number,
enum KitMessageNumber { ZEPHYRA_MESSAGES(KIT_MESSAGE_CONSTANT) };
#undef KIT_MESSAGE_CONSTANT

#endif /* ZEPHYRA_MESSAGESYSTEM_H */
