#pragma once

// How the program's own widgets show themselves to assistive technology through Qt's
// accessibility (AT-SPI on Linux), where Qt's defaults say too little: a widget can make its
// own accessible interface; a widget that only decorates is left out; a container can show
// some of its children as one named group in their place.
//
// Qt makes the interfaces only when assistive technology asks, and sends events only while it
// listens (QAccessible::isActive()); nothing here costs anything otherwise.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace qt_platform {

// A widget that makes its own accessible interface, which Qt then owns.
class AccessibleWidget {
 public:
  virtual ~AccessibleWidget() = default;
  virtual QAccessibleInterface* CreateAccessible() = 0;
};

// A widget that only decorates: assistive technology is not shown it.
class DecorativeWidget {
 public:
  virtual ~DecorativeWidget() = default;
};

// Children of a container shown to assistive technology as one group with a name.
struct AccessibleGrouping {
  std::vector<QPointer<QWidget>> members;
  QString name;
};

// Makes Qt ask the AccessibleWidgets for their interfaces; with the application, once.
void InstallAccessibleFactory();
void RemoveAccessibleFactory();

// A window or a group box as assistive technology sees it: its children are its child widgets
// but the decorative ones, the grouped members replaced by their group where the first of
// them stood. The grouping is shared with the widget, which changes it; the interface may
// outlive the widget's own destructor while Qt takes the widget apart.
class ContainerAccessible final : public QAccessibleWidget {
 public:
  ContainerAccessible(QWidget* widget, QAccessible::Role role,
                      std::shared_ptr<const AccessibleGrouping> grouping = nullptr);
  ~ContainerAccessible() override;

  QString text(QAccessible::Text t) const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

  // The group's interface, made on first use.
  QAccessibleInterface* Group() const;
  const AccessibleGrouping* Grouping() const { return grouping_.get(); }

 private:
  std::vector<QAccessibleInterface*> Children() const;

  std::shared_ptr<const AccessibleGrouping> grouping_;
  mutable QAccessible::Id groupId_ = 0;
};

// Tells assistive technology that the container's group changed: its members, or its name.
void NotifyGroupChanged(QWidget* container, bool membersChanged, bool nameChanged);

}  // namespace qt_platform
