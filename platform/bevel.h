#pragma once

#include <QWidget>

// A lowered box: a shadow line along the top and left edges, a highlight along the bottom
// and right ones.
class TBevel : public QWidget {
  Q_OBJECT

 public:
  explicit TBevel(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
