// Context menus on Qt: a QMenu shown at the point until the user chooses or closes it. Over a
// picture the point is one of its pixels, where the picture shows it.

#include <QMenu>

#include "popup_menu.h"
#include "qt_control.h"
#include "qt_menus.h"
#include "qt_picture_place.h"

int native::ShowPopupMenu(const std::vector<TMenuItem>& items, NativeControl& over, TPoint at) {
  using namespace qt_platform;
  QWidget* widget = WidgetOf(over);
  QMenu menu(widget);
  MenuActions actions;
  AddMenuItems(menu, items, MenuKind::ContextMenu, actions);
  UpdateMenuStates(actions);
  const QPointF local = dynamic_cast<NativeImage*>(&over) != nullptr
                            ? PicturePlace(*widget).WidgetPoint(at)
                            : QPointF(at.X, at.Y);
  const QAction* chosen = menu.exec(widget->mapToGlobal(local).toPoint());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (actions[i].second == chosen) return static_cast<int>(i);
  }
  return -1;
}
