#pragma once

#include <QPushButton>

// A push button. A click, by the mouse or by Space or Enter while it has the focus, runs
// OnClick.
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

  void SetEnabled(bool enabled) { setEnabled(enabled); }
  bool Enabled() const { return isEnabled(); }

 signals:
  void OnClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A button that could carry a picture beside its caption; this program's has none.
class TBitBtn : public TButton {
  Q_OBJECT

 public:
  using TButton::TButton;
};
