#pragma once

// What the form and the test driver share with the message loop.

#include "win32_window.h"

namespace win32_platform {

// Hands a keyboard message to the form it belongs to: a shortcut to the form itself, the
// other keys to its dialog handling. True when either handled it, and it must not be
// dispatched.
bool TranslateForForm(MSG& message);

// A key message that is one of the form's shortcuts, and not a key the text field with the
// focus keeps: its command runs (through the form's menu), and the message is done with.
bool TranslateFormShortCut(HWND form, MSG& message);

// The main form's window is being destroyed: the message loop ends with exit code 0.
void EndMessageLoopIfMainForm(HWND form);

}  // namespace win32_platform
