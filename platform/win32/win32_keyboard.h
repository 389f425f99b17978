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

// Ctrl with a letter or a digit, Alt not held: a shortcut, for the form rather than for the
// control with the focus, unless that is a text field and the shortcut one of its own.
bool IsShortcut(WPARAM virtualKey);

// The letters whose shortcuts a text field keeps, with or without Shift: Ctrl+A, Ctrl+C,
// Ctrl+V, Ctrl+X, Ctrl+Y and Ctrl+Z select, copy, paste, cut, redo and undo its text there.
bool IsTextEditingShortcut(WPARAM virtualKey);

// A key pressed on any control that goes to the form instead: Esc, and the shortcuts the
// control `focused` does not keep for itself (from a text field, Ctrl+S and Ctrl+Shift+E
// reach the form; Ctrl+C stays the field's).
bool IsFormKey(HWND focused, WPARAM virtualKey);

}  // namespace win32_platform
