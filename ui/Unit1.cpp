#include "Unit1.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "application.h"
#include "cell_field.h"
#include "clipboard.h"
#include "display_painter.h"
#include "field_picture.h"
#include "file_dialog.h"
#include "file_io.h"
#include "number_conversion.h"
#include "pattern_hint.h"
#include "png_image.h"
#include "rule_file.h"
#include "rule_reader.h"
#include "safe_file_writer.h"
#include "screen.h"

TForm1* Form1 = nullptr;

namespace {

using tessivo::kEditorCellPitch;
using tessivo::RuleTable;

// The part of the editor picture that shows patterns: 32 × 16 cells.
bool IsPatternCell(int column, int row) {
  return column >= 0 && column < RuleTable::kPatternColumns && row >= 0 &&
         row < RuleTable::kPatternRows;
}

// What the status line says when a run is over: that it ran to its end, or where Esc stopped
// it.
std::string RunOverText(std::int32_t done, std::int32_t generations) {
  if (done >= generations) return "Pronto";
  return "Interrompido na geração " + std::to_string(done) + " de " + std::to_string(generations);
}

// The tip's second line: the commands that keep the rule and the field.
constexpr const char* kShortcutsHint =
    "Ctrl+S salva, Ctrl+O abre uma regra, Ctrl+C copia, Ctrl+V cola uma regra, Ctrl+Shift+E "
    "exporta a imagem";

// A failure of a file or clipboard command, shown as every error is, in a message box.
class ETransferError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T>
void ThrowOnFailure(const tessivo::Result<T>& result) {
  if (!result) throw ETransferError(result.Error());
}

// What the field display shows, for a screen reader: nothing yet, a run drawing from the seed,
// or the generation a run ended on.
constexpr const char* kDisplayBeforeAnyRun = "Nenhuma execução: todas as células mortas";

std::string DisplayAtRunStart(std::int32_t generations) {
  return "Estado inicial, uma célula viva no centro; desenhando " + std::to_string(generations) +
         " gerações";
}

std::string DisplayAtRunEnd(std::int32_t done, std::int32_t generations) {
  return "Geração " + std::to_string(done) + " de " + std::to_string(generations);
}

// Turns a picture white from (0, 0) to (width − 1, height − 1).
void PaintWhite(TCanvas& canvas, int width, int height) {
  canvas.SetBrushColor(clWhite);
  canvas.SetPenColor(clWhite);
  canvas.Rectangle(0, 0, width, height);
}

}  // namespace

TForm1::TForm1() : TForm("Form1") {
  BuildForm(*this, Form1Description());
  MoveEditorCursor(0, 0);
}

std::array<TShape*, 9> TForm1::Squares() const {
  return {Shape1, Shape2, Shape3, Shape4, Shape5, Shape6, Shape7, Shape8, Shape9};
}

// Both number fields read the same way: a "0" goes in front, so an empty field reads as 0.
std::int32_t TForm1::ReadNumberField(const TEdit& field) {
  std::string text = "0";
  text += field.Text();
  return StrToInt(text);
}

void TForm1::FormCreate() {
  random_.SeedFromClock();
  rule_.ClearRule();
  BuildPopupMenu();
  // A screen reader reads the editor as a table of the patterns, each checked while it lives.
  Image2->SetAccessibleTable(RuleTable::kPatternColumns, RuleTable::kPatternRows,
                             [this](int column, int row) { return DescribeRuleCell(column, row); });
  Image1->SetAccessibleDescription(kDisplayBeforeAnyRun);
}

TAccessibleCell TForm1::DescribeRuleCell(int column, int row) const {
  const int pattern = column + RuleTable::kPatternColumns * row;
  return {.Name = "Padrão " + std::to_string(pattern),
          .Description = PatternNeighbourhood(pattern),
          .Checked = rule_.Entry(column, row) > 0};
}

// The menu is made anew each time it opens, so that what needs a whole field shows as
// unavailable while a run draws.
void TForm1::BuildPopupMenu() {
  PopupMenu1.OnPopup = [this] {
    const bool whole = FieldIsWhole();
    PopupMenu1.Items = {
        {"Copiar", "Ctrl+C", whole, [this] { CopyClick(); }},
        {"Colar regra", "Ctrl+V", true, [this] { PasteRuleClick(); }},
        {"Abrir regra…", "Ctrl+O", true, [this] { OpenRuleClick(); }},
        {"Salvar…", "Ctrl+S", whole, [this] { SaveClick(); }},
        {"Exportar imagem…", "Ctrl+Shift+E", whole, [this] { ExportImageClick(); }},
    };
  };
}

void TForm1::FormShow() {
  if (fileToOpen_.empty()) return;
  OpenRuleFile(std::exchange(fileToOpen_, {}));
}

void TForm1::FormDropFiles(const std::vector<std::filesystem::path>& Files) {
  if (!Files.empty()) OpenRuleFile(Files.front());
}

void TForm1::Image1ContextPopup(TPoint At) {
  PopupMenu1.Popup(*Image1, At);
}

void TForm1::TakeRule(const tessivo::RuleStates& states) {
  history_.Record(rule_);
  rule_.AssignPatterns(states, repaintCell_);
}

void TForm1::OpenRuleFile(const std::filesystem::path& file) {
  const auto read = tessivo::ReadRuleFile(file);
  ThrowOnFailure(read);
  TakeRule(read.Value().rule);
}

void TForm1::CopyClick() {
  if (!FieldIsWhole()) return;
  Clipboard()->SetAsText(tessivo::RleText(rule_.Patterns(), LiveCellsShownBy(*Image1->Picture())));
}

void TForm1::PasteRuleClick() {
  const auto read = tessivo::ReadRuleFromText(Clipboard()->AsText());
  if (!read) throw ETransferError("Não foi possível colar a regra: " + read.Error());
  TakeRule(read.Value().rule);
}

void TForm1::OpenRuleClick() {
  TOpenDialog dialog;
  dialog.Title = "Abrir regra";
  dialog.Filters = {{"Regras e padrões", "*.rle *.txt"}, {"Todos os arquivos", "*"}};
  if (dialog.Execute(*this)) OpenRuleFile(dialog.FileName);
}

// The save dialog for one kind of file; nothing when the user cancels it.
std::optional<std::filesystem::path> TForm1::AskWhereToSave(const std::string& title,
                                                            const TFileFilter& kind,
                                                            const std::string& extension) {
  TSaveDialog dialog;
  dialog.Title = title;
  dialog.Filters = {kind};
  dialog.DefaultExt = extension;
  if (!dialog.Execute(*this)) return std::nullopt;
  return dialog.FileName;
}

void TForm1::SaveClick() {
  if (!FieldIsWhole()) return;
  const auto file = AskWhereToSave("Salvar", {"Arquivos RLE", "*.rle"}, "rle");
  if (!file) return;
  ThrowOnFailure(
      tessivo::SaveRleFile(*file, rule_.Patterns(), LiveCellsShownBy(*Image1->Picture())));
}

void TForm1::ExportImageClick() {
  if (!FieldIsWhole()) return;
  const auto file = AskWhereToSave("Exportar imagem", {"Imagens PNG", "*.png"}, "png");
  if (!file) return;
  const std::string png = EncodePng(*Image1->Picture());
  if (png.empty()) {
    throw ETransferError("Não foi possível salvar " + tessivo::FileNameForMessage(*file) +
                         ": a imagem não pôde ser codificada");
  }
  ThrowOnFailure(tessivo::WriteFileSafely(*file, png));
}

void TForm1::FormResize() {
  PaintWhite(*Image1->Canvas(), Image1->Width(), Image1->Height());
}

void TForm1::PaintRuleCell(int column, int row, std::int32_t value) {
  TCanvas* canvas = Image2->Canvas();
  const TColor color = value > 0 ? clBlack : clWhite;
  canvas->SetBrushColor(color);
  canvas->SetPenColor(color);
  const int x = kEditorCellPitch * column;
  const int y = kEditorCellPitch * row;
  canvas->Rectangle(x, y, x + kEditorCellPitch - 1, y + kEditorCellPitch - 1);
  Image2->AccessibleCellChanged(column, row);
}

// A click and Space flip a cell the same way, and either can be undone.
void TForm1::FlipRuleCell(int column, int row) {
  history_.Record(rule_);
  PaintRuleCell(column, row, rule_.ToggleRuleEntry(column, row));
}

void TForm1::ShowOnSquares(unsigned pattern) {
  const auto squares = Squares();
  for (unsigned bit = 0; bit < squares.size(); ++bit) {
    squares[bit]->SetBrushColor((pattern >> bit) & 1u ? clBlack : clWhite);
  }
  // A screen reader hears the nine squares as one group that says what they show.
  GroupBox1->SetAccessibleGroup({squares.begin(), squares.end()},
                                SquaresName(static_cast<int>(pattern & 0x1FFu)));
}

void TForm1::Image2MouseDown(TMouseButton, TShiftState, int X, int Y) {
  const int column = X / kEditorCellPitch;
  const int row = Y / kEditorCellPitch;
  // While the left button holds the mouse, presses of the other buttons arrive from anywhere
  // on the screen; only those on a pattern's cell flip it.
  if (!IsPatternCell(column, row)) return;
  FlipRuleCell(column, row);
}

void TForm1::Image2MouseMove(TShiftState, int X, int Y) {
  const int column = X / kEditorCellPitch;
  const int row = Y / kEditorCellPitch;
  // Moves outside the picture, negative ones included, show the low nine bits of the
  // pattern number the same formula gives; unsigned arithmetic wraps instead of overflowing.
  const unsigned pattern =
      static_cast<unsigned>(column) +
      static_cast<unsigned>(RuleTable::kPatternColumns) * static_cast<unsigned>(row);
  ShowOnSquares(pattern);
  // The tip names only the cell under the pointer; just left of or above the picture the
  // truncating division still names column or row 0.
  if (X >= 0 && Y >= 0 && IsPatternCell(column, row)) {
    Image2->SetHint(PatternHint(static_cast<int>(pattern)) + "\n" + kShortcutsHint);
  }
}

// The editor from the keyboard: the arrows move the cursor a cell, Home and End to the ends
// of its row, Page Up and Page Down to the ends of its column; Space flips the cell.
void TForm1::Image2KeyDown(TKey Key, TShiftState) {
  constexpr int kLastColumn = RuleTable::kPatternColumns - 1;
  constexpr int kLastRow = RuleTable::kPatternRows - 1;
  switch (Key) {
    case vkLeft:
      MoveEditorCursor(cursorColumn_ - 1, cursorRow_);
      break;
    case vkRight:
      MoveEditorCursor(cursorColumn_ + 1, cursorRow_);
      break;
    case vkUp:
      MoveEditorCursor(cursorColumn_, cursorRow_ - 1);
      break;
    case vkDown:
      MoveEditorCursor(cursorColumn_, cursorRow_ + 1);
      break;
    case vkHome:
      MoveEditorCursor(0, cursorRow_);
      break;
    case vkEnd:
      MoveEditorCursor(kLastColumn, cursorRow_);
      break;
    case vkPrior:
      MoveEditorCursor(cursorColumn_, 0);
      break;
    case vkNext:
      MoveEditorCursor(cursorColumn_, kLastRow);
      break;
    case vkSpace:
      FlipRuleCell(cursorColumn_, cursorRow_);
      break;
    default:
      break;
  }
}

void TForm1::MoveEditorCursor(int column, int row) {
  cursorColumn_ = std::clamp(column, 0, RuleTable::kPatternColumns - 1);
  cursorRow_ = std::clamp(row, 0, RuleTable::kPatternRows - 1);
  // The outline lies on the white gaps around the cell's square.
  Image2->SetFocusMarker(Bounds(kEditorCellPitch * cursorColumn_ - 1,
                                kEditorCellPitch * cursorRow_ - 1, kEditorCellPitch + 1,
                                kEditorCellPitch + 1));
  ShowOnSquares(static_cast<unsigned>(cursorColumn_ + RuleTable::kPatternColumns * cursorRow_));
  Image2->SetAccessibleFocus(cursorColumn_, cursorRow_);
}

// Esc stops a run; Ctrl+Z undoes the last flip or random rule; Ctrl+Shift+Z and Ctrl+Y redo
// it. The commands of the field display's menu have their shortcuts here too.
void TForm1::FormKeyDown(TKey Key, TShiftState Shift) {
  if (Key == vkEscape && !(Shift & (ssCtrl | ssAlt))) {
    if (running_) stopRequested_ = true;
    return;
  }
  if ((Shift & (ssCtrl | ssAlt)) != ssCtrl) return;
  const bool shifted = (Shift & ssShift) != 0;
  if (Key == KeyOfLetter('z')) {
    shifted ? history_.Redo(rule_, repaintCell_) : history_.Undo(rule_, repaintCell_);
  } else if (shifted) {
    if (Key == KeyOfLetter('e')) ExportImageClick();
  } else if (Key == KeyOfLetter('y')) {
    history_.Redo(rule_, repaintCell_);
  } else if (Key == KeyOfLetter('c')) {
    CopyClick();
  } else if (Key == KeyOfLetter('v')) {
    PasteRuleClick();
  } else if (Key == KeyOfLetter('o')) {
    OpenRuleClick();
  } else if (Key == KeyOfLetter('s')) {
    SaveClick();
  }
}

void TForm1::Button1Click() {
  const std::int32_t percent = ReadNumberField(*Edit2);
  history_.Record(rule_);
  PaintWhite(*Image2->Canvas(), Image2->Width(), Image2->Height());
  rule_.RandomizeRule(percent, Image2->Width(), Image2->Height(), random_, repaintCell_);
  // The rule was cleared before the random cells were toggled, and the picture painted white:
  // any cell may have changed, not only the toggled ones.
  for (int row = 0; row < RuleTable::kPatternRows; ++row) {
    for (int column = 0; column < RuleTable::kPatternColumns; ++column) {
      Image2->AccessibleCellChanged(column, row);
    }
  }
}

void TForm1::BitBtn1Click() {
  const std::int32_t generations = ReadNumberField(*Edit1);
  // Allocated first, so that nothing is left busy if memory runs out.
  auto field = std::make_unique<tessivo::CellField>();
  // Disabling the button moves the keyboard focus away from it; it comes back after the
  // run, so that Enter runs again rather than pressing whatever the focus moved to.
  TControl* focused = ActiveControl();
  StatusBar1->SetSimpleText("Desenhando ...");
  Image1->SetAccessibleDescription(DisplayAtRunStart(generations));
  BitBtn1->SetEnabled(false);
  Screen->SetCursor(crHourGlass);

  // The field has the size of the display's picture, which is that of the control.
  TBitmap& display = *Image1->Picture();
  const int width = display.Width();
  const int height = display.Height();
  field->ResetField(width, height);

  PaintWhite(*display.Canvas(), width, height);
  display.Canvas()->SetPixel(width / 2, height / 2, clBlack);
  DisplayPainter painter(display);
  painter.StopWhen(stopRequested_);
  running_ = true;
  stopRequested_ = false;
  painter.PresentAndYield();

  const std::int32_t done = field->RunGenerations(generations, rule_, painter);
  running_ = false;
  // The last generation is on the screen before the button comes back.
  painter.Present();
  Image1->Update();

  BitBtn1->SetEnabled(true);
  Screen->SetCursor(crDefault);
  StatusBar1->SetSimpleText(RunOverText(done, generations));
  Image1->SetAccessibleDescription(DisplayAtRunEnd(done, generations));
  if (focused != nullptr && focused->Enabled()) focused->SetFocus();
}
