// The system clipboard's text on Qt.

#include <QClipboard>
#include <QGuiApplication>

#include "qt_control.h"

// Gives an empty string when the clipboard holds no text, as Qt's text() does then.
std::string native::ClipboardText() {
  return qt_platform::ToUtf8(QGuiApplication::clipboard()->text());
}

void native::SetClipboardText(const std::string& utf8) {
  QGuiApplication::clipboard()->setText(qt_platform::FromUtf8(utf8));
}
