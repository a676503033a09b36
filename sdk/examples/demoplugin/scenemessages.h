// The host's messages about plugin scenes (26 to 30): it renamed or deleted a
// scene, started or stopped it, or wants it edited. Each names its scene by
// GUID text in Data1; nothing is sent back.
#pragma once

#include <zephyra/plugininterface.h>

namespace demoplugin {

class Tmainform;

// Acts on the panel's scene named by data1; no effect when no scene matches
// or the list is empty. Throws zephyra::ConversionError ("'%s' kein gültiger Wert für
// GUID") when data1 is no GUID text and the list is not empty, or when a value
// that is read has no text form; the panel is then unchanged.
void ReceiveSceneMessage(Tmainform& panel, KitMsg msg, const KitValue& data1, const KitValue& data2);

}  // namespace demoplugin
