#pragma once

// The Win32 headers the platform uses, in the order they need: windows.h first, then the
// common controls and the message crackers, which build on it.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h.
#include <commctrl.h>
#include <windowsx.h>
