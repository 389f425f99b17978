#include "button.h"

#include <QKeyEvent>

#include "application.h"

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this,
          [this] { Application->RunHandler([this] { emit OnClick(); }); });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (!event->isAutoRepeat()) animateClick();
    return;
  }
  QPushButton::keyPressEvent(event);
}
