#pragma once

#include <array>
#include <cstdint>

#include "bevel.h"
#include "button.h"
#include "edit.h"
#include "form.h"
#include "group_box.h"
#include "image.h"
#include "label.h"
#include "mouse.h"
#include "random_source.h"
#include "rule_table.h"
#include "shape.h"
#include "status_bar.h"
#include "ui_Unit1.h"

// The program's window: the rule editor with its neighbourhood preview, the random rule and
// the run command above, the field display below. The controls come from the form
// description (Unit1.ui), which also wires their events to the handlers here.
class TForm1 : public TForm, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  const tessivo::RuleTable& Rule() const { return rule_; }

 public slots:
  void FormCreate();
  void FormResize();
  void Image2MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseMove(TShiftState Shift, int X, int Y);
  void Button1Click();
  void BitBtn1Click();

 private:
  // The nine squares, in the order of the pattern bits they show.
  std::array<TShape*, 9> Squares() const;
  void PaintRuleCell(int column, int row, std::int32_t value);
  static std::int32_t ReadNumberField(const TEdit& field);

  tessivo::RuleTable rule_;
  tessivo::ClockSeededRandom random_;
};

extern TForm1* Form1;
