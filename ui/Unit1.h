#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "action_list.h"
#include "bevel.h"
#include "button.h"
#include "edit.h"
#include "file_dialog.h"
#include "form.h"
#include "form_description.h"
#include "group_box.h"
#include "image.h"
#include "keyboard.h"
#include "label.h"
#include "mouse.h"
#include "popup_menu.h"
#include "random_source.h"
#include "rule_history.h"
#include "rule_table.h"
#include "shape.h"
#include "status_bar.h"
#include "symmetry.h"

// The program's window: the rule editor with its neighbourhood preview, the random rule and
// the run command above, the field display below. The controls come from the form
// description (Unit1_form.cpp), which also wires their events to the handlers here.
class TForm1 : public TForm {
 public:
  TForm1();

  const tessivo::RuleTable& Rule() const { return rule_; }

  // The file named on the command line: its rule is read once the window shows.
  void OpenWhenShown(const std::filesystem::path& file) { fileToOpen_ = file; }

  // The controls, as the form description makes them.
  // The "Regra" box: the rule editor, its preview, the random rule and the run command.
  TGroupBox* GroupBox1 = nullptr;
  // The nine squares that show the neighbourhood of the pattern under the pointer or cursor.
  TShape* Shape1 = nullptr;
  TShape* Shape2 = nullptr;
  TShape* Shape3 = nullptr;
  TShape* Shape4 = nullptr;
  TShape* Shape5 = nullptr;
  TShape* Shape6 = nullptr;
  TShape* Shape7 = nullptr;
  TShape* Shape8 = nullptr;
  TShape* Shape9 = nullptr;
  // The frame around the rule editor.
  TBevel* Bevel1 = nullptr;
  // The rule editor: one cell per pattern, 32 × 16.
  TImage* Image2 = nullptr;
  // The labels of the two number fields.
  TLabel* Label2 = nullptr;
  TLabel* Label1 = nullptr;
  // "Aleatório": the random rule.
  TButton* Button1 = nullptr;
  // "Executar": the run.
  TBitBtn* BitBtn1 = nullptr;
  // "Percentual" and "Interações".
  TEdit* Edit2 = nullptr;
  TEdit* Edit1 = nullptr;
  // The field display: one pixel per cell.
  TImage* Image1 = nullptr;
  // The status line.
  TStatusBar* StatusBar1 = nullptr;
  // The field display's context menu.
  TPopupMenu PopupMenu1;

  // The handlers the form description wires to the events.
  void FormCreate();
  void FormResize();
  void FormShow();
  void FormKeyDown(TKey Key, TShiftState Shift);
  void FormDropFiles(const std::vector<std::filesystem::path>& Files);
  void Image2MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image2MouseMove(TShiftState Shift, int X, int Y);
  void Image2KeyDown(TKey Key, TShiftState Shift);
  void Button1Click();
  void BitBtn1Click();
  void Image1ContextPopup(TPoint At);
  // The commands of the menus that have no control of their own.
  void CopyClick();
  void PasteRuleClick();
  void OpenRuleClick();
  void SaveClick();
  void ExportImageClick();
  void StopClick();
  void ShortcutListClick();
  void AboutClick();
  // Designing with symmetry: a lock that makes a flip turn a pattern's whole orbit, the
  // random rule fill orbit by orbit, and a mutation flip whole orbits.
  void SetSymmetry(tessivo::Symmetry symmetry);
  tessivo::Symmetry CurrentSymmetry() const { return symmetry_; }
  void MutateClick();
  // Asks how many orbits a mutation flips; false when the user cancels.
  bool MutationSizeClick();

  // The window's commands, as the menus and the keys reach them.
  const TActionList& Actions() const { return actions_; }

 private:
  // The nine squares, in the order of the pattern bits they show.
  std::array<TShape*, 9> Squares() const;
  void ShowOnSquares(unsigned pattern);
  void PaintRuleCell(int column, int row, std::int32_t value);
  void FlipRuleCell(int column, int row);
  void MoveEditorCursor(int column, int row);
  // What a screen reader reads of the editor's cell at (column, row).
  TAccessibleCell DescribeRuleCell(int column, int row) const;
  // The pattern the pointer or the cursor is on: the squares, the tip, and the outlines of
  // the cells of its orbit.
  void ShowPattern(unsigned pattern);
  // "órbita de 8 padrões" under a symmetry; empty without one.
  std::string OrbitText(int pattern) const;
  static std::int32_t ReadNumberField(const TEdit& field);
  // Binds every command of the menus and the keys to what it does here.
  void BindCommands();
  // A rule from a file, the clipboard or the command line: one undo step, as any edit.
  void TakeRule(const tessivo::RuleStates& states);
  void OpenRuleFile(const std::filesystem::path& file);
  std::optional<std::filesystem::path> AskWhereToSave(const std::string& title,
                                                      const TFileFilter& kind,
                                                      const std::string& extension);
  // Saving, copying or exporting the field: not while a run draws, when the display shows
  // part of one generation and part of the next.
  bool FieldIsWhole() const { return !running_; }

  TActionList actions_;
  tessivo::RuleTable rule_;
  tessivo::ClockSeededRandom random_;
  RuleHistory history_;
  // Repaints an editor cell whose entry a random rule, an undo or a redo toggled.
  const tessivo::RuleTable::ToggleCallback repaintCell_ =
      [this](int column, int row, std::int32_t value) { PaintRuleCell(column, row, value); };
  tessivo::Symmetry symmetry_ = tessivo::Symmetry::None;
  // How many orbits a mutation flips; 0 until the user has said.
  int mutationSize_ = 0;
  std::uint64_t mutationRandom_ = 0;
  // The rule cell the keyboard works on in the editor.
  int cursorColumn_ = 0;
  int cursorRow_ = 0;
  // Whether a run draws, and whether Esc asked it to stop.
  bool running_ = false;
  bool stopRequested_ = false;
  std::filesystem::path fileToOpen_;
};

// The window's form description.
const TFormDescription<TForm1>& Form1Description();

extern TForm1* Form1;
