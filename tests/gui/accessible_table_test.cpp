// The layer's account of the rule editor for assistive technology, which every platform only
// translates: which cell a place, a key or a change names, and which changes are told of.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "accessible_table.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

constexpr int kColumns = 32;
constexpr int kRows = 16;

// A table of the editor's shape whose cells are checked as `states` says.
TAccessibleTable TableOver(const std::vector<bool>& states) {
  TAccessibleTable table;
  table.Reset(kColumns, kRows, [&states](int column, int row) {
    return TAccessibleCell{.Name = std::to_string(column) + "," + std::to_string(row),
                           .Checked = states[static_cast<std::size_t>(column + kColumns * row)]};
  });
  return table;
}

TEST(AccessibleTable, NamesCellsRowByRowWhereverTheyAreAskedFor) {
  const std::vector<bool> states(kColumns * kRows, false);
  TAccessibleTable table = TableOver(states);
  // Cell (5, 2) is the pattern 5 + 32 × 2: the sixth of the third row.
  EXPECT_EQ(table.IndexOf(5, 2), 69);
  EXPECT_EQ(table.ColumnOf(69), 5);
  EXPECT_EQ(table.RowOf(69), 2);
  EXPECT_EQ(table.Describe(69).Name, "5,2");
  for (const auto& [column, row] :
       std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {32, 0}, {0, 16}}) {
    EXPECT_EQ(table.IndexOf(column, row), -1) << column << ", " << row;
  }
  // On the 160 × 80 editor picture, and on one drawn twice the size.
  EXPECT_EQ(table.CellRect(69, 160, 80), (TRect{25, 10, 30, 15}));
  EXPECT_EQ(table.CellRect(69, 320, 160), (TRect{50, 20, 60, 30}));
  EXPECT_EQ(table.CellAt({27, 12}, 160, 80), 69);
  EXPECT_EQ(table.CellAt({159, 79}, 160, 80), 511);
  EXPECT_EQ(table.CellAt({160, 0}, 160, 80), -1);
  EXPECT_EQ(table.CellAt({0, -1}, 160, 80), -1);
  const struct {
    int from;
    TCellDirection direction;
    int to;
  } steps[] = {{69, TCellDirection::Left, 68},  {69, TCellDirection::Right, 70},
               {69, TCellDirection::Up, 37},    {69, TCellDirection::Down, 101},
               {31, TCellDirection::Right, -1}, {32, TCellDirection::Left, -1},
               {31, TCellDirection::Next, 32},  {0, TCellDirection::Previous, -1},
               {480, TCellDirection::Down, -1}, {511, TCellDirection::Next, -1}};
  for (const auto& step : steps) {
    EXPECT_EQ(table.Neighbour(step.from, step.direction), step.to) << step.from;
  }
  table.SetFocusCell(5, 2);
  EXPECT_EQ(table.FocusCell(), 69);
  table.SetFocusCell(40, 2);
  EXPECT_EQ(table.FocusCell(), 69) << "a place outside the table moves no focus";
}

TEST(AccessibleTable, TellsOfEachCellWhoseStateReallyChangedOnce) {
  std::vector<bool> states(kColumns * kRows, false);
  TAccessibleTable table = TableOver(states);
  states[69] = true;
  table.MarkChanged(5, 2);
  table.MarkChanged(5, 2);
  // Flipped twice, back to where it was.
  table.MarkChanged(1, 0);
  // Repainted as it was.
  table.MarkChanged(31, 15);
  states[3] = true;
  table.MarkChanged(3, 0);
  EXPECT_EQ(table.TakeChangedCells(), (std::vector<int>{3, 69}));
  EXPECT_FALSE(table.HasMarks());
  EXPECT_TRUE(table.TakeChangedCells().empty());
  // Back again: a change from what was told last.
  states[69] = false;
  table.MarkChanged(5, 2);
  EXPECT_EQ(table.TakeChangedCells(), std::vector<int>{69});
}

// Through the window: the cells a click, an undo and a random rule tell of.
class AccessibleEditorTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    form->Image2->OnAccessibleCellsChanged = [this](const std::vector<int>& cells) {
      told.push_back(cells);
    };
  }

  std::vector<bool> CheckedCells() const {
    std::vector<bool> cells;
    for (int pattern = 0; pattern < 512; ++pattern) {
      cells.push_back(form->Rule().Entry(pattern % 32, pattern / 32) > 0);
    }
    return cells;
  }

  std::vector<std::vector<int>> told;
};

TEST_F(AccessibleEditorTest, AClickAndItsUndoNameTheCellUnderThePointer) {
  ClickEditor(5 * 5 + 2, 5 * 2 + 2);  // pattern 69: column 5, row 2
  EXPECT_EQ(told, (std::vector<std::vector<int>>{{69}}));
  driver->PressKey(KeyOfLetter('z'), ssCtrl);
  EXPECT_EQ(told, (std::vector<std::vector<int>>{{69}, {69}}));
  ClickEditor(5 * 31 + 1, 5 * 0 + 1);  // pattern 31: the last of the first row
  EXPECT_EQ(told, (std::vector<std::vector<int>>{{69}, {69}, {31}}));
}

TEST_F(AccessibleEditorTest, ARandomRuleTellsOfExactlyTheCellsThatChangedOnce) {
  ClickPatterns({1, 2, 3, 100});
  told.clear();
  const std::vector<bool> before = CheckedCells();
  RandomRule("85");
  const std::vector<bool> after = CheckedCells();
  std::vector<int> changed;
  for (int pattern = 0; pattern < 512; ++pattern) {
    if (before[static_cast<std::size_t>(pattern)] != after[static_cast<std::size_t>(pattern)]) {
      changed.push_back(pattern);
    }
  }
  ASSERT_FALSE(changed.empty());
  ASSERT_EQ(told.size(), 1u) << "one batch, once the handler is done";
  EXPECT_EQ(told.front(), changed);
  // A random rule that happens to leave everything as it was tells of nothing: an empty rule
  // made empty again.
  told.clear();
  RandomRule("100");
  RandomRule("100");
  EXPECT_EQ(told.size(), 1u) << "only the first emptied anything";
}

}  // namespace
}  // namespace tessivo::testing
