// The rule editor from the keyboard, undo and redo, the editor's tip, and where the focus is
// after a run.

#include "window_fixture.h"

namespace tessivo::testing {
namespace {

// The pattern a cell of the editor shows, for the squares.
unsigned PatternAt(int column, int row) {
  return static_cast<unsigned>(column + 32 * row);
}

class EditorKeyboardTest : public WindowTest {
 protected:
  // Tab from the last field reaches the editor.
  void TabIntoEditor() {
    form->Edit2->SetFocus();
    driver->Wait(5);
    driver->PressTab();
    const TControl* focused = driver->FocusedControl(*form);
    ASSERT_EQ(focused, form->Image2) << (focused ? focused->Name() : "none");
  }

  void Press(TKey key, TShiftState shift = 0) { driver->PressKey(key, shift); }

  std::vector<int> SetPatterns() const {
    std::vector<int> set;
    for (int p = 0; p < RuleTable::kPatterns; ++p)
      if (form->Rule().NextState(p)) set.push_back(p);
    return set;
  }
};

TEST_F(EditorKeyboardTest, TabReachesTheEditorLastButAClickDoesNotFocusIt) {
  form->Edit1->SetFocus();
  driver->Wait(5);
  ClickEditor(20, 20);
  EXPECT_EQ(driver->FocusedControl(*form), form->Edit1) << "a click keeps the focus where it is";
  TabIntoEditor();
  driver->PressTab();
  EXPECT_EQ(driver->FocusedControl(*form), form->BitBtn1) << "and after it the first again";
}

TEST_F(EditorKeyboardTest, KeysMoveTheCursorAndSpaceFlipsItsCell) {
  TabIntoEditor();
  struct Step {
    TKey key;
    int column, row;  // where the cursor is afterwards
  };
  const Step steps[] = {
      {vkLeft, 0, 0},   {vkUp, 0, 0},  // already at the top-left cell, pattern 0
      {vkRight, 1, 0},  {vkDown, 1, 1},   {vkDown, 1, 2},   {vkEnd, 31, 2},
      {vkRight, 31, 2}, {vkNext, 31, 15}, {vkDown, 31, 15}, {vkHome, 0, 15},
      {vkPrior, 0, 0},  {vkRight, 1, 0},  {vkDown, 1, 1},   {vkDown, 1, 2},
  };
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(SquareColours(), SquaresFor(PatternAt(step.column, step.row)))
        << "key " << step.key << " to (" << step.column << ", " << step.row << ")";
  }
  // Space flips the cell under the cursor exactly as a click on it does: pattern 65.
  Press(vkSpace);
  EXPECT_EQ(SetPatterns(), std::vector<int>{65});
  EXPECT_TRUE(EditorShowsRule()) << "the cursor is drawn over the picture, never into it";
  Press(vkSpace);
  EXPECT_TRUE(SetPatterns().empty());
  EXPECT_TRUE(EditorShowsRule());
}

TEST_F(EditorKeyboardTest, TheCursorKeepsItsPlaceWhileTheFocusComesAndGoes) {
  TabIntoEditor();
  Press(vkEnd);
  Press(vkDown);
  form->BitBtn1->SetFocus();
  MoveOverEditor(0, 0);  // the mouse shows another pattern meanwhile
  TabIntoEditor();
  Press(vkSpace);
  EXPECT_EQ(SetPatterns(), std::vector<int>{63});
}

TEST_F(EditorKeyboardTest, UndoAndRedoGoThroughFlipsAndRandomRules) {
  ClickPatterns({1, 2, 100});
  const std::vector<int> handDrawn = SetPatterns();
  RandomRule("50");
  const std::vector<int> random = SetPatterns();
  ASSERT_NE(random, handDrawn);
  RandomRule("abc");  // a percentage that does not convert leaves no step behind
  ASSERT_EQ(errors.size(), 1u);

  form->BitBtn1->SetFocus();
  Press(KeyOfLetter('z'), ssCtrl);
  EXPECT_EQ(SetPatterns(), handDrawn);
  EXPECT_TRUE(EditorShowsRule());
  Press(KeyOfLetter('z'), ssCtrl);
  EXPECT_EQ(SetPatterns(), (std::vector<int>{1, 2}));
  Press(KeyOfLetter('z'), ssCtrl | ssShift);
  EXPECT_EQ(SetPatterns(), handDrawn);
  Press(KeyOfLetter('y'), ssCtrl);
  EXPECT_EQ(SetPatterns(), random);
  EXPECT_TRUE(EditorShowsRule());
  Press(KeyOfLetter('y'), ssCtrl);  // nothing more to redo
  EXPECT_EQ(SetPatterns(), random);

  // From the editor itself too; a new flip ends what could be redone.
  TabIntoEditor();
  for (int i = 0; i < 4; ++i) Press(KeyOfLetter('z'), ssCtrl);
  EXPECT_TRUE(SetPatterns().empty());
  Press(KeyOfLetter('z'), ssCtrl);  // nothing more to undo
  EXPECT_TRUE(SetPatterns().empty());
  Press(vkSpace);
  Press(KeyOfLetter('y'), ssCtrl);
  EXPECT_EQ(SetPatterns(), std::vector<int>{0});
  EXPECT_TRUE(EditorShowsRule());
}

TEST_F(EditorKeyboardTest, AnUndoDuringARunAppliesFromTheNextCell) {
  ClickPatterns({16, 0});
  {
    AtEveryYield undoer([&](int yield) {
      if (yield == 9) driver->PressKey(KeyOfLetter('z'), ssCtrl);
    });
    form->BitBtn1->SetFocus();
    Run("3");
  }
  RuleTable rule;
  rule.ToggleRuleEntry(16, 0);
  rule.ToggleRuleEntry(0, 0);
  const auto undoAtTheNinth = [](int yield, RuleTable& edited) {
    if (yield == 9) edited.ToggleRuleEntry(0, 0);
  };
  EXPECT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(rule, 3, undoAtTheNinth));
  EXPECT_EQ(SetPatterns(), std::vector<int>{16});
}

TEST_F(EditorKeyboardTest, TheTipNamesThePatternAndItsLiveNeighbours) {
  MoveOverEditor(7, 12);
  EXPECT_EQ(form->Image2->Hint(), "Padrão 65 — vivas: acima à direita, abaixo à direita");
  MoveOverEditor(159, 79);
  EXPECT_EQ(form->Image2->Hint(),
            "Padrão 511 — vivas: acima à esquerda, acima, acima à direita, à esquerda, "
            "a própria célula, à direita, abaixo à esquerda, abaixo, abaixo à direita");
  // Outside the picture, with the mouse held, the squares follow but the tip stays.
  MoveOverEditor(-40, 5, ssLeft);
  EXPECT_EQ(form->Image2->Hint().substr(0, 11), "Padrão 511");
}

TEST_F(EditorKeyboardTest, EnterRunsAgainAfterARunInsteadOfPressingAnotherButton) {
  ClickPatterns({3, 77});
  driver->Type(*form->Edit1, "2");
  form->BitBtn1->SetFocus();
  driver->Wait(5);
  for (int run = 0; run < 2; ++run) {
    form->StatusBar1->SetSimpleText("");
    driver->PressEnter();
    EXPECT_TRUE(driver->WaitUntil([&] { return form->StatusBar1->SimpleText() == "Pronto"; }));
    EXPECT_EQ(driver->FocusedControl(*form), form->BitBtn1) << "after run " << run + 1;
  }
  EXPECT_EQ(SetPatterns(), (std::vector<int>{3, 77})) << "the hand-drawn rule is still there";
}

}  // namespace
}  // namespace tessivo::testing
