#include "form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "application.h"
#include "colors.h"

TForm::TForm(QWidget* parent) : QWidget(parent) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, ToQColor(clBtnFace));
  setPalette(palette);
  setAutoFillBackground(true);
  ApplyWindowFlags();
}

void TForm::setBorderStyle(TFormBorderStyle style) {
  borderStyle_ = style;
  ApplyWindowFlags();
}

void TForm::setBorderIcons(int icons) {
  borderIcons_ = icons;
  ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (borderIcons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (borderIcons_ & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
  if ((borderIcons_ & biMaximize) && borderStyle_ == bsSizeable) {
    flags |= Qt::WindowMaximizeButtonHint;
  }
  setWindowFlags(flags);
}

void TForm::Loaded() {
  loaded_ = true;
  Application->RunHandler([this] { emit OnCreate(); });
}

void TForm::Show() {
  // A single border keeps the window at its designed size.
  if (borderStyle_ == bsSingle) setFixedSize(size());
  if (position_ == poScreenCenter) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  show();
}

void TForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (loaded_) Application->RunHandler([this] { emit OnResize(); });
}

void TForm::closeEvent(QCloseEvent* event) {
  if (Application->InHandler()) {
    event->ignore();
    Application->CloseWhenIdle(*this);
    return;
  }
  QWidget::closeEvent(event);
}
