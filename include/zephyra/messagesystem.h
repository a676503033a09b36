/*
 * The message catalogue: every message number that host and plugin exchange
 * through DLLSendMessage (to the plugin) and CallbackSendMessage (to the host).
 * A receiver reads the low 8 bits of the MSG slot. Data1/Data2 kinds are the
 * value kinds of messagevalue.h; where a message does not use Data2 the sender
 * passes the one-byte value 0 and the receiver does not read it. Scene and
 * effect IDs travel as GUID text ("{86F714CE-B376-45FB-847F-DCF81A4DB132}",
 * 38 characters, upper case) and are compared as GUIDs, never as texts; the
 * all-zero GUID text means no scene.
 *
 * The numbers are enumeration constants, so C and C++ alike can use them as
 * case labels; a MSG slot is compared after taking its low byte.
 */
#ifndef ZEPHYRA_MESSAGESYSTEM_H
#define ZEPHYRA_MESSAGESYSTEM_H

#include "plugininterface.h"

enum KitMessageNumber {
/*                                direction   Data1                         Data2 */
    MSG_AUDIO_VOLUME = 2,         /* to host    integer 0..100                byte 0 */
    MSG_AUDIO_MUTE = 3,           /* to host    boolean, true = muted         byte 0 */
    MSG_GRAND_MASTER = 5,         /* to host    integer 0..255                byte 0 */
    MSG_FLASH_MASTER = 6,         /* to host    integer 0..255                byte 0 */
    MSG_DEBUGLOG_ENTRY = 7,       /* to host    text: one debug log line      byte 0 */
    MSG_BEATBOX_TEMPO = 9,        /* to host    integer 1..60000              byte 0 */
    MSG_NEW = 10,                 /* to plugin  any value with a text form    not read */
    MSG_OPEN = 11,                /* to plugin  any value with a text form    not read */
    MSG_SAVE = 12,                /* to plugin  any value with a text form    not read */
    MSG_BEAT_IMPULSE = 13,        /* to host    boolean true                  byte 0 */
    MSG_MIDI_IN = 15,             /* to host    array [status, data1, data2]  byte 0 */
    MSG_SCENE_START = 16,         /* to host    text: host scene/effect ID    byte 0 */
    MSG_SCENE_STOP = 17,          /* to host    text: host scene/effect ID    byte 0 */
    MSG_SPEED_MASTER = 18,        /* to host    integer 0..512                byte 0 */
    MSG_AUDIO_TIMECODE = 19,      /* to plugin  any value with an integer form not read */
    MSG_MIDI_OUT = 21,            /* to host    array, as MSG_MIDI_IN         byte 0 */
    MSG_OPEN_LIBRARY = 23,        /* to host    text: plugin scene ID or zero byte 0 */
    MSG_PLUGINSCENE_NEW = 25,     /* to host    text: scene ID                text: name */
    MSG_PLUGINSCENE_RENAME = 26,  /* both       text: scene ID                text: new name */
    MSG_PLUGINSCENE_DELETE = 27,  /* both       text: scene ID                to host byte 0 */
    MSG_PLUGINSCENE_STARTED = 28, /* to plugin  text: scene ID                not read */
    MSG_PLUGINSCENE_STOPPED = 29, /* to plugin  text: scene ID                not read */
    MSG_PLUGINSCENE_EDIT = 30     /* to plugin  text: scene ID                not read */
};

#endif /* ZEPHYRA_MESSAGESYSTEM_H */
