#pragma once

#include <QWidget>

// The form's settings, as its description names them.
enum TFormBorderStyle { bsSizeable, bsSingle };
enum TPosition { poDesigned, poScreenCenter };
enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };

// A top-level window built from its form description. It runs OnCreate once the description
// is loaded and OnResize on every size change after that, and it keeps a close asked for
// while an event handler is busy until that handler is done.
class TForm : public QWidget {
  Q_OBJECT

 public:
  using enum TFormBorderStyle;
  using enum TPosition;

  explicit TForm(QWidget* parent = nullptr);

  // Settings of the form description.
  void setBorderStyle(TFormBorderStyle style);
  void setBorderIcons(int icons);
  void setPosition(TPosition position) { position_ = position; }

  // Called by the application once the form exists: runs OnCreate.
  void Loaded();
  // Shows the form, centred on its screen when its position asks for that.
  void Show();

 signals:
  void OnCreate();
  void OnResize();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ApplyWindowFlags();

  TFormBorderStyle borderStyle_ = bsSizeable;
  int borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TPosition position_ = poDesigned;
  bool loaded_ = false;
};
