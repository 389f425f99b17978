/*
 * Presents a container widget's children to assistive technology, with chosen members folded into
 * one named group. The factory lets a widget supply its own interface, and ContainerAccessible
 * works out its child list afresh from the live widget tree on each query. The group is a separate
 * interface without a QObject, made on demand and reading its name and members back through the
 * container. NotifyGroupChanged sends the events that make a listener ask again.
 */
#include "qt_accessible.h"

#include <QGroupBox>
#include <QRect>
#include <algorithm>

namespace qt_platform {
namespace {

// Null for other objects leaves Qt to try its remaining factories, so ordinary widgets keep their
// standard interfaces.
QAccessibleInterface* CreateForAccessibleWidget(const QString&, QObject* object) {
  if (auto* widget = dynamic_cast<AccessibleWidget*>(object)) return widget->CreateAccessible();
  return nullptr;
}

bool IsMember(const AccessibleGrouping* grouping, const QWidget* widget) {
  if (grouping == nullptr) return false;
  return std::any_of(grouping->members.begin(), grouping->members.end(),
                     [widget](const QPointer<QWidget>& member) { return member == widget; });
}

// The group itself: a name, and the place its members cover; no children of its own, since
// its name says all that they show.
class GroupAccessible final : public QAccessibleInterface {
 public:
  // The reference stays valid because the container deletes this group in its own destructor.
  explicit GroupAccessible(ContainerAccessible& container) : container_(container) {}

  bool isValid() const override { return container_.isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return container_.window(); }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return &container_; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    const AccessibleGrouping* grouping = container_.Grouping();
    return t == QAccessible::Name && grouping != nullptr ? grouping->name : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}

  // The union of the members' rectangles in screen coordinates; members already destroyed are null
  // and skipped. Two 20 × 10 members at (10, 10) and (40, 10) give 50 × 10 at (10, 10).
  QRect rect() const override {
    QRect covered;
    if (const AccessibleGrouping* grouping = container_.Grouping()) {
      for (const QPointer<QWidget>& member : grouping->members) {
        if (member) covered |= QRect(member->mapToGlobal(QPoint(0, 0)), member->size());
      }
    }
    return covered;
  }

  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QAccessible::State state() const override { return {}; }

 private:
  ContainerAccessible& container_;
};

}  // namespace

void InstallAccessibleFactory() {
  QAccessible::installFactory(&CreateForAccessibleWidget);
}

void RemoveAccessibleFactory() {
  QAccessible::removeFactory(&CreateForAccessibleWidget);
}

ContainerAccessible::ContainerAccessible(QWidget* widget, QAccessible::Role role,
                                         std::shared_ptr<const AccessibleGrouping> grouping)
    : QAccessibleWidget(widget, role), grouping_(std::move(grouping)) {}

// Qt's registry holds the group, so it must be taken out here; 0 means it was never asked for.
ContainerAccessible::~ContainerAccessible() {
  if (groupId_ != 0) QAccessible::deleteAccessibleInterface(groupId_);
}

QString ContainerAccessible::text(QAccessible::Text t) const {
  QString text = QAccessibleWidget::text(t);
  // A group box is named by its caption, as Qt's own group boxes are.
  if (t == QAccessible::Name && text.isEmpty()) {
    if (const auto* box = qobject_cast<const QGroupBox*>(widget())) text = box->title();
  }
  return text;
}

QAccessibleInterface* ContainerAccessible::Group() const {
  if (groupId_ == 0) {
    groupId_ = QAccessible::registerAccessibleInterface(
        new GroupAccessible(const_cast<ContainerAccessible&>(*this)));
  }
  return QAccessible::accessibleInterface(groupId_);
}

// Members take one place, that of the first: children a, b, c, d with b and d grouped give a,
// group, c. Child windows are skipped too. childCount, child and indexOfChild all go through this
// list, so their indexes agree.
std::vector<QAccessibleInterface*> ContainerAccessible::Children() const {
  std::vector<QAccessibleInterface*> children;
  bool groupPlaced = false;
  for (QObject* object : widget()->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (child == nullptr || child->isWindow() || dynamic_cast<DecorativeWidget*>(child)) continue;
    if (IsMember(grouping_.get(), child)) {
      if (!groupPlaced) children.push_back(Group());
      groupPlaced = true;
      continue;
    }
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child)) {
      children.push_back(accessible);
    }
  }
  return children;
}

int ContainerAccessible::childCount() const {
  return static_cast<int>(Children().size());
}

QAccessibleInterface* ContainerAccessible::child(int index) const {
  const std::vector<QAccessibleInterface*> children = Children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return children[static_cast<std::size_t>(index)];
}

// Comparing pointers is enough: the registry hands out the same interface for a widget or the
// group while it lives. Anything that is not a direct entry gives -1.
int ContainerAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const std::vector<QAccessibleInterface*> children = Children();
  const auto found = std::find(children.begin(), children.end(), child);
  return found == children.end() ? -1 : static_cast<int>(found - children.begin());
}

void NotifyGroupChanged(QWidget* container, bool membersChanged, bool nameChanged) {
  if (!QAccessible::isActive()) return;
  auto* accessible =
      dynamic_cast<ContainerAccessible*>(QAccessible::queryAccessibleInterface(container));
  if (accessible == nullptr) return;
  if (membersChanged) {
    QAccessibleEvent reordered(container, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
  }
  // Sent on the group's interface, as the group has no QObject to name in the event; the reorder
  // above concerns the container's own child list.
  if (nameChanged) {
    QAccessibleEvent renamed(accessible->Group(), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
  }
}

}  // namespace qt_platform
