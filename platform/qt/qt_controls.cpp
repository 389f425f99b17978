// The controls that Qt's own widgets show: the group box, the label, the buttons, the edit
// field and the status bar; and the two the program draws itself, the shape and the bevel.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <memory>
#include <vector>

#include "bevel.h"
#include "button.h"
#include "check_box.h"
#include "edit.h"
#include "group_box.h"
#include "label.h"
#include "qt_accessible.h"
#include "qt_control.h"
#include "shape.h"
#include "shortcut.h"
#include "status_bar.h"

namespace qt_platform {
namespace {

// A group box drawn the classic way: an etched frame whose top line runs through the middle
// of the caption's height, and the caption on that line a little in from the left, so that
// the controls near the top of the box lie inside the frame.
class GroupBoxWidget final : public QGroupBox, public AccessibleWidget {
 public:
  explicit GroupBoxWidget(QWidget* parent) : QGroupBox(parent) {}

  QAccessibleInterface* CreateAccessible() override {
    return new ContainerAccessible(this, QAccessible::Grouping, grouping_);
  }

  // Gives the group its members and name, and tells assistive technology what changed. The
  // window names the group anew on every move over the editor: most calls change nothing.
  void SetGrouping(const std::vector<QWidget*>& members, const QString& name) {
    std::vector<QPointer<QWidget>>& current = grouping_->members;
    const bool membersChanged =
        !std::equal(members.begin(), members.end(), current.begin(), current.end(),
                    [](QWidget* a, const QPointer<QWidget>& b) { return a == b; });
    const bool nameChanged = name != grouping_->name;
    if (!membersChanged && !nameChanged) return;
    if (membersChanged) current.assign(members.begin(), members.end());
    grouping_->name = name;
    NotifyGroupChanged(this, membersChanged, nameChanged);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    constexpr int kCaptionLeft = 8;
    QPainter painter(this);
    const int top = fontMetrics().height() / 2;
    const QRect frame(0, top, width() - 1, height() - top - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    if (title().isEmpty()) return;
    const QRect caption(kCaptionLeft, 0, fontMetrics().horizontalAdvance(title()) + 4,
                        fontMetrics().height());
    painter.fillRect(caption, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter, title());
  }

 private:
  std::shared_ptr<AccessibleGrouping> grouping_ = std::make_shared<AccessibleGrouping>();
};

class GroupBoxControl final : public QtControl {
 public:
  explicit GroupBoxControl(QWidget* parent)
      : QtControl(new GroupBoxWidget(parent)), box_(static_cast<GroupBoxWidget*>(Widget())) {}
  void SetText(const std::string& text) override { box_->setTitle(FromUtf8(text)); }
  std::string Text() const override { return ToUtf8(box_->title()); }
  // A group box only holds controls; the keyboard passes it by.
  void SetTabStop(bool) override { box_->setFocusPolicy(Qt::NoFocus); }
  void SetAccessibleGroup(const std::vector<NativeControl*>& members,
                          const std::string& name) override {
    std::vector<QWidget*> widgets;
    widgets.reserve(members.size());
    for (NativeControl* member : members) widgets.push_back(WidgetOf(*member));
    box_->SetGrouping(widgets, FromUtf8(name));
  }

 private:
  GroupBoxWidget* box_;
};

// A label grows to the right when its text needs more room than its place gives.
class GrowingLabel final : public QLabel {
 public:
  explicit GrowingLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    Grow();
  }

 public:
  void Grow() {
    const int needed = sizeHint().width();
    if (width() < needed) resize(needed, height());
  }
};

class LabelControl final : public QtControl {
 public:
  explicit LabelControl(QWidget* parent)
      : QtControl(new GrowingLabel(parent)), label_(static_cast<GrowingLabel*>(Widget())) {}
  void SetText(const std::string& text) override {
    label_->setText(FromUtf8(text));
    label_->Grow();
  }
  std::string Text() const override { return ToUtf8(label_->text()); }

 private:
  GrowingLabel* label_;
};

// Enter presses a focused button as Space does, as on Windows.
class PushButton final : public QPushButton {
 public:
  explicit PushButton(QWidget* parent) : QPushButton(parent) { setAutoDefault(false); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      if (!event->isAutoRepeat()) animateClick();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

class ButtonControl final : public QtControl {
 public:
  ButtonControl(TButton& button, QWidget* parent)
      : QtControl(new PushButton(parent)), button_(static_cast<PushButton*>(Widget())) {
    QObject::connect(button_, &QPushButton::clicked, [&button] { button.Click(); });
  }
  void SetText(const std::string& text) override { button_->setText(FromUtf8(text)); }
  std::string Text() const override { return ToUtf8(button_->text()); }

 private:
  PushButton* button_;
};

// A one-line field that keeps exactly the keys the layer says a text field keeps: the
// window's other shortcuts (Ctrl+S, F5, Esc) work from it too.
class LineEdit final : public QLineEdit {
 public:
  explicit LineEdit(QWidget* parent) : QLineEdit(parent) {}

 protected:
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // Accepted, the key comes to the field as a key press; ignored, a shortcut may take it.
      event->setAccepted(TextFieldKeepsKey(KeyOf(key->key()), ShiftOf(key->modifiers())));
      return true;
    }
    return QLineEdit::event(event);
  }
};

class EditControl final : public QtControl {
 public:
  EditControl(TEdit& edit, QWidget* parent)
      : QtControl(new LineEdit(parent)), edit_(static_cast<QLineEdit*>(Widget())) {
    // textEdited: the user's changes only, not setText's.
    QObject::connect(edit_, &QLineEdit::textEdited, [&edit] { edit.Change(); });
  }
  void SetText(const std::string& text) override { edit_->setText(FromUtf8(text)); }
  std::string Text() const override { return ToUtf8(edit_->text()); }

 private:
  QLineEdit* edit_;
};

// The status line's text as a notification: Orca says a notification inside a status bar as
// it shows, where it ignores a label whose text changes.
class StatusText final : public QLabel, public AccessibleWidget {
 public:
  explicit StatusText(QWidget* parent) : QLabel(parent) {}

  QAccessibleInterface* CreateAccessible() override { return new NotificationAccessible(this); }

  void Announce() {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }

 private:
  class NotificationAccessible final : public QAccessibleWidget {
   public:
    explicit NotificationAccessible(StatusText* text)
        : QAccessibleWidget(text, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
      if (t == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
      return QAccessibleWidget::text(t);
    }
  };
};

class CheckBoxControl final : public QtControlOf<NativeCheckBox> {
 public:
  CheckBoxControl(TCheckBox& box, QWidget* parent)
      : QtControlOf(new QCheckBox(parent)), box_(static_cast<QCheckBox*>(Widget())) {
    // Clicked, not toggled: a change made by the program is no click of the user's.
    QObject::connect(box_, &QCheckBox::clicked, [&box] { box.Click(); });
  }
  void SetText(const std::string& text) override { box_->setText(FromUtf8(text)); }
  std::string Text() const override { return ToUtf8(box_->text()); }
  void SetChecked(bool checked) override { box_->setChecked(checked); }
  bool Checked() const override { return box_->isChecked(); }

 private:
  QCheckBox* box_;
};

// A status bar as one simple panel: a label across its whole width.
class StatusBarControl final : public QtControl {
 public:
  explicit StatusBarControl(QWidget* parent)
      : QtControl(new QStatusBar(parent)),
        bar_(static_cast<QStatusBar*>(Widget())),
        text_(new StatusText(bar_)) {
    bar_->setSizeGripEnabled(false);
    bar_->addWidget(text_, 1);
  }
  // Qt tells of the label's new name by itself.
  void SetText(const std::string& text) override { text_->setText(FromUtf8(text)); }
  std::string Text() const override { return ToUtf8(text_->text()); }
  void Announce() override { text_->Announce(); }

 private:
  QStatusBar* bar_;
  StatusText* text_;
};

class ShapeWidget final : public QWidget {
 public:
  ShapeWidget(const TShape& shape, QWidget* parent) : QWidget(parent), shape_(shape) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(shape_.PenColor()));
    painter.fillRect(rect().adjusted(1, 1, -1, -1), ToQColor(shape_.BrushColor()));
  }

 private:
  const TShape& shape_;
};

// Only a frame around the editor: assistive technology is not shown it.
class BevelWidget final : public QWidget, public DecorativeWidget {
 public:
  explicit BevelWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  // Lowered: a shadow along the top and left edges, a highlight along the bottom and right.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(right, 0, right, bottom);
    painter.drawLine(0, bottom, right, bottom);
  }
};

}  // namespace
}  // namespace qt_platform

namespace native {

using namespace qt_platform;

std::unique_ptr<NativeControl> CreateGroupBox(TGroupBox&, NativeControl& parent) {
  return std::make_unique<GroupBoxControl>(ContainerOf(parent));
}

std::unique_ptr<NativeControl> CreateLabel(TLabel&, NativeControl& parent) {
  return std::make_unique<LabelControl>(ContainerOf(parent));
}

std::unique_ptr<NativeControl> CreateButton(TButton& button, NativeControl& parent) {
  return std::make_unique<ButtonControl>(button, ContainerOf(parent));
}

std::unique_ptr<NativeControl> CreateEdit(TEdit& edit, NativeControl& parent) {
  return std::make_unique<EditControl>(edit, ContainerOf(parent));
}

std::unique_ptr<NativeCheckBox> CreateCheckBox(TCheckBox& box, NativeControl& parent) {
  return std::make_unique<CheckBoxControl>(box, ContainerOf(parent));
}

std::unique_ptr<NativeControl> CreateStatusBar(TStatusBar&, NativeControl& parent) {
  return std::make_unique<StatusBarControl>(ContainerOf(parent));
}

std::unique_ptr<NativeControl> CreateShape(TShape& shape, NativeControl& parent) {
  return std::make_unique<QtControl>(new ShapeWidget(shape, ContainerOf(parent)));
}

std::unique_ptr<NativeControl> CreateBevel(TBevel&, NativeControl& parent) {
  return std::make_unique<QtControl>(new BevelWidget(ContainerOf(parent)));
}

}  // namespace native
