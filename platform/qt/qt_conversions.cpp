// How the layer's colours and keys map to and from Qt's.

#include <QApplication>
#include <QPalette>

#include "qt_control.h"

namespace qt_platform {

// Translates colours, keys and modifiers between the layer's numbers and Qt's, keeping no state.
// Key presses come in through KeyOf and ShiftOf; QtKeyOf and QtModifiersOf go the other way.
// QtKeyOf finds most named keys by running candidates through KeyOf, so the mapping itself is
// written down once.
QColor ToQColor(TColor color) {
  if (color == clBtnFace) return QApplication::palette().color(QPalette::Button);
  if (color == clWindowText) return QApplication::palette().color(QPalette::WindowText);
  // The low 24 bits are read with red highest and the result is opaque: 0xFF8000 gives red 255,
  // green 128, blue 0.
  return QColor::fromRgb(color & 0xFFFFFFu);
}

TKey KeyOf(int qtKey) {
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return static_cast<TKey>(qtKey);  // the same ASCII codes
  }
  switch (qtKey) {
    case Qt::Key_Tab:
      return vkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Escape:
      return vkEscape;
    case Qt::Key_Space:
      return vkSpace;
    case Qt::Key_PageUp:
      return vkPrior;
    case Qt::Key_PageDown:
      return vkNext;
    case Qt::Key_End:
      return vkEnd;
    case Qt::Key_Home:
      return vkHome;
    case Qt::Key_Left:
      return vkLeft;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Right:
      return vkRight;
    case Qt::Key_Down:
      return vkDown;
    case Qt::Key_Pause:
      return vkPause;
    case Qt::Key_Delete:
      return vkDelete;
    // + and = share a key on many layouts, as on Windows' own.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      return vkOemPlus;
    case Qt::Key_Minus:
      return vkOemMinus;
    default:
      // Counted from one: Key_F5 lies four after Key_F1 and gives FunctionKey(5). F13 and above
      // fall through to 0.
      if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return FunctionKey(qtKey - Qt::Key_F1 + 1);
      return 0;
  }
}

// Modifiers other than these three, such as the keypad's or Meta, are dropped.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  return shift;
}

Qt::Key QtKeyOf(TKey key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<Qt::Key>(key);
  if (IsFunctionKey(key)) return static_cast<Qt::Key>(Qt::Key_F1 + static_cast<int>(key - vkF1));
  // KeyOf turns Key_Plus and Key_Minus into vkOemPlus and vkOemMinus, so the search below would
  // not find these two.
  if (key == vkAdd) return Qt::Key_Plus;
  if (key == vkSubtract) return Qt::Key_Minus;
  // The first match wins: vkReturn gives Key_Return, not Key_Enter. A named key added to KeyOf
  // must join this list too, or it comes back as Key_unknown.
  for (int qtKey :
       {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp,
        Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
        Qt::Key_Down, Qt::Key_Pause, Qt::Key_Delete, Qt::Key_Plus, Qt::Key_Minus}) {
    if (KeyOf(qtKey) == key) return static_cast<Qt::Key>(qtKey);
  }
  return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiersOf(TShiftState shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift & ssShift) modifiers |= Qt::ShiftModifier;
  if (shift & ssAlt) modifiers |= Qt::AltModifier;
  if (shift & ssCtrl) modifiers |= Qt::ControlModifier;
  return modifiers;
}

}  // namespace qt_platform
