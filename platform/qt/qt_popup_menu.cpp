// Context menus on Qt: a QMenu shown at the point, its shortcuts in their own column.

#include <QAction>
#include <QMenu>

#include "popup_menu.h"
#include "qt_control.h"

int native::ShowPopupMenu(const std::vector<TMenuItem>& items, NativeControl& over, TPoint at) {
  using namespace qt_platform;
  QWidget* widget = WidgetOf(over);
  QMenu menu(widget);
  std::vector<QAction*> actions;
  for (const TMenuItem& item : items) {
    // A tab puts the shortcut in the menu's shortcut column; the menu only shows it, the
    // window's keys do the work.
    QString text = FromUtf8(item.Caption);
    if (!item.ShortCut.empty()) text += '\t' + FromUtf8(item.ShortCut);
    QAction* action = menu.addAction(text);
    action->setEnabled(item.Enabled);
    actions.push_back(action);
  }
  const QAction* chosen = menu.exec(widget->mapToGlobal(QPoint(at.X, at.Y)));
  for (std::size_t i = 0; i < actions.size(); ++i) {
    if (actions[i] == chosen) return static_cast<int>(i);
  }
  return -1;
}
