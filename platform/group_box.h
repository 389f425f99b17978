#pragma once

#include <QGroupBox>

// A frame with a caption that holds other controls.
class TGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  explicit TGroupBox(QWidget* parent = nullptr);
};
