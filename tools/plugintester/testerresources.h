// Resource ids of plugintester.rc, shared with the code that loads them.
#pragma once

// The program file's icon: the first icon group, so the shell shows it.
#define IDI_PROGRAM 1
// The window's caption icon.
#define IDI_WINDOW 2
