// The form on Qt: a top-level widget with the form's title, colour, font and border, which
// reports its size changes and asks the form before it closes.

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QPalette>
#include <QScreen>
#include <QUrl>
#include <filesystem>
#include <vector>

#include "form.h"
#include "qt_accessible.h"
#include "qt_control.h"

namespace qt_platform {
namespace {

std::vector<std::filesystem::path> LocalFiles(const QMimeData& data) {
  std::vector<std::filesystem::path> files;
  for (const QUrl& url : data.urls()) {
    if (url.isLocalFile()) files.push_back(PathOf(url.toLocalFile()));
  }
  return files;
}

class FormWidget final : public QWidget, public AccessibleWidget {
 public:
  explicit FormWidget(TForm& form) : form_(form) { setAcceptDrops(true); }

  // A frame named by its caption, as top-level windows are.
  QAccessibleInterface* CreateAccessible() override {
    return new ContainerAccessible(this, QAccessible::Window);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    form_.Resized();
  }

  bool event(QEvent* event) override {
    const bool handled = QWidget::event(event);
    // The focus frame shows from the start, not only once Tab has been pressed: the user
    // sees where Enter and Space will act. Qt forgets this whenever the window is activated.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
      setAttribute(Qt::WA_KeyboardFocusChange);
    }
    return handled;
  }

  // The keys no control took for itself.
  void keyPressEvent(QKeyEvent* event) override {
    const TKey key = KeyOf(event->key());
    if (key == 0) {
      QWidget::keyPressEvent(event);
      return;
    }
    form_.KeyDown(key, ShiftOf(event->modifiers()));
  }

  // Files dragged from the desktop: only local files are taken.
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (!LocalFiles(*event->mimeData()).empty()) event->acceptProposedAction();
  }

  void dropEvent(QDropEvent* event) override {
    const std::vector<std::filesystem::path> files = LocalFiles(*event->mimeData());
    if (files.empty()) return;
    event->acceptProposedAction();
    form_.FilesDropped(files);
  }

  void closeEvent(QCloseEvent* event) override {
    if (!form_.CloseQuery()) {
      event->ignore();
      return;
    }
    QWidget::closeEvent(event);
  }

 private:
  TForm& form_;
};

class FormControl final : public QtControlOf<NativeForm> {
 public:
  explicit FormControl(TForm& form)
      : QtControlOf(new FormWidget(form)), widget_(static_cast<FormWidget*>(Widget())) {}

  void SetText(const std::string& text) override { widget_->setWindowTitle(FromUtf8(text)); }
  std::string Text() const override { return ToUtf8(widget_->windowTitle()); }
  void SetTabStop(bool) override {}
  void SetFocus() override { widget_->activateWindow(); }
  bool Focused() const override { return widget_->isActiveWindow(); }

  void SetStyle(const TFormStyle& style) override {
    SetText(style.Caption);
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(style.Color));
    palette.setColor(QPalette::WindowText, ToQColor(style.Font.Color));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
    QFont font(FromUtf8(style.Font.Name));
    if (style.Font.Height < 0) font.setPixelSize(-style.Font.Height);
    widget_->setFont(font);
    widget_->resize(style.ClientWidth, style.ClientHeight);
    fixedSize_ = style.BorderStyle == bsSingle;
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.BorderIcons & biSystemMenu) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (style.BorderIcons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if ((style.BorderIcons & biMaximize) && !fixedSize_) flags |= Qt::WindowMaximizeButtonHint;
    widget_->setWindowFlags(flags);
  }

  void SetTabOrder(const std::vector<TControl*>& order) override {
    for (std::size_t i = 1; i < order.size(); ++i) {
      QWidget::setTabOrder(WidgetOf(order[i - 1]->Native()), WidgetOf(order[i]->Native()));
    }
  }

  void Show(bool centred) override {
    // A single border keeps the window at its designed size.
    if (fixedSize_) widget_->setFixedSize(widget_->size());
    if (centred) {
      if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = widget_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        widget_->move(frame.topLeft());
      }
    }
    widget_->show();
  }

  bool Visible() const override { return widget_->isVisible(); }

  void PostClose() override {
    QMetaObject::invokeMethod(widget_, &QWidget::close, Qt::QueuedConnection);
  }

 private:
  FormWidget* widget_;
  bool fixedSize_ = false;
};

}  // namespace

}  // namespace qt_platform

std::unique_ptr<NativeForm> native::CreateForm(TForm& form) {
  return std::make_unique<qt_platform::FormControl>(form);
}
