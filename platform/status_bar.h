#pragma once

#include <QStatusBar>
#include <string>

class QLabel;

// The line at the bottom of the window, showing one simple text across its whole width.
class TStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  explicit TStatusBar(QWidget* parent = nullptr);

  void SetSimpleText(const std::string& text);
  std::string SimpleText() const;

  // Setting of the form description.
  void setSimpleText(const QString& text);

 private:
  QLabel* text_;
};
