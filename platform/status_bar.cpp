#include "status_bar.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent), text_(new QLabel(this)) {
  setSizeGripEnabled(false);
  addWidget(text_, 1);
  text_->setVisible(simplePanel_);
}

void TStatusBar::setSimplePanel(bool simple) {
  simplePanel_ = simple;
  text_->setVisible(simple);
}

void TStatusBar::SetSimpleText(const std::string& text) {
  setSimpleText(QString::fromStdString(text));
}

void TStatusBar::setSimpleText(const QString& text) {
  text_->setText(text);
}

std::string TStatusBar::SimpleText() const {
  return text_->text().toStdString();
}
