#pragma once

#include <QLabel>

// A line of text, aligned to the top left of its place as the layout puts it. It grows to the
// right when its text needs more room than the layout gave it, so no text is ever cut.
class TLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
