// Resource ids of demoplugin.rc, shared with the code that loads them.
#pragma once

// The control panel's window icon.
#define IDI_PANEL 1
