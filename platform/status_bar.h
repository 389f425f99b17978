#pragma once

#include <QStatusBar>
#include <string>

class QLabel;

// The line at the bottom of the window. As a simple panel it shows one text across its whole
// width; this program has no other panels.
class TStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit TStatusBar(QWidget* parent = nullptr);

  void SetSimpleText(const std::string& text);
  std::string SimpleText() const;
  bool SimplePanel() const { return simplePanel_; }

  // Settings of the form description.
  void setSimpleText(const QString& text);
  void setSimplePanel(bool simple);

 private:
  QLabel* text_;
  bool simplePanel_ = false;
};
