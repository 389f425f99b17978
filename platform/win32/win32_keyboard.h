#pragma once

// The keys as the layer reports them, from Windows' virtual-key codes and the modifier keys
// held down as the thread's keyboard state tells: that of the key message being handled.

#include "keyboard.h"
#include "mouse.h"
#include "win32_api.h"

namespace win32_platform {

// The key the layer reports for a virtual-key code, or 0 for a key the program has no use
// for (the modifier keys themselves, the function keys, ...), as on every platform.
TKey KeyOf(WPARAM virtualKey);

// Shift, Ctrl and Alt as they were when the message being handled was sent.
TShiftState HeldModifiers();

}  // namespace win32_platform
