// The run command: what a run shows, the busy state, edits and a close in the middle of it.

#include "screen.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

// An empty count runs as 0, so both texts stop at the seed, one live cell at (330, 179).
TEST_F(WindowTest, ARunOfNothingShowsTheSeedAlone) {
  for (const char* generations : {"0", ""}) {
    Run(generations);
    EXPECT_EQ(BlackPixels(*form->Image1), (Cells{{330, 179}}));
    EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
  }
}

// The lone seed reads as pattern 16 and its neighbours as patterns with one other bit set; all of
// them map to 0, so the field is already empty after generation 1.
TEST_F(WindowTest, TheAllZeroRuleLeavesTheDisplayWhite) {
  Run("100");
  EXPECT_TRUE(BlackPixels(*form->Image1).empty());
}

TEST_F(WindowTest, ARunShowsWhatTheEngineComputes) {
  ClickPatterns({1, 2, 16, 32, 130, 257, 300, 511});
  Run("60");
  EXPECT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(form->Rule(), 60));
}

TEST_F(WindowTest, ASecondRunWipesTheFirst) {
  ClickPatterns({0});
  Run("1");
  // With pattern 0 set, every cell outside the seed's 3 × 3 block is born: on the 659 × 357 field,
  // 235263 − 9 = 235254 cells.
  EXPECT_GT(BlackPixels(*form->Image1).size(), 200000u);
  // A second click on the same pattern flips its entry back to 0.
  ClickPatterns({0});
  Run("0");
  EXPECT_EQ(BlackPixels(*form->Image1), (Cells{{330, 179}}));
}

TEST_F(WindowTest, ABadCountChangesNothing) {
  const std::string credit = form->StatusBar1->SimpleText();
  // The count is read with a 0 in front, as the messages show; 2147483648 is one past the largest
  // signed 32-bit value.
  for (const char* text : {"-5", "abc", "2147483648"}) {
    Run(text);
    EXPECT_EQ(errors.back(), "'0" + std::string(text) + "' is not a valid integer value.");
    EXPECT_EQ(form->StatusBar1->SimpleText(), credit);
    EXPECT_TRUE(form->BitBtn1->Enabled());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_TRUE(BlackPixels(*form->Image1).empty());
  }
}

TEST_F(WindowTest, ARunShowsItIsBusyUntilItEnds) {
  std::vector<std::string> status;
  std::vector<bool> enabled;
  std::vector<TCursor> cursor;
  {
    AtEveryYield watch([&](int) {
      status.push_back(form->StatusBar1->SimpleText());
      enabled.push_back(form->BitBtn1->Enabled());
      cursor.push_back(Screen->Cursor());
    });
    Run("3");
  }
  // Without a yield the three vectors would be empty, and the comparisons below would pass having
  // checked nothing.
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status, std::vector<std::string>(status.size(), "Desenhando ..."));
  EXPECT_EQ(enabled, std::vector<bool>(enabled.size(), false));
  EXPECT_EQ(cursor, std::vector<TCursor>(cursor.size(), crHourGlass));
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
  EXPECT_TRUE(form->BitBtn1->Enabled());
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(WindowTest, TheRunButtonCannotStartASecondRunInsideTheFirst) {
  ClickPatterns({16});  // the seed lives on, so a second run's fresh seed would not show
  int yields = 0;
  bool clicking = false;
  std::vector<std::string> statusAfterClick;
  {
    AtEveryYield clicker([&](int) {
      ++yields;
      // A run started by the click would yield here again: counted, but not clicked into.
      if (clicking) return;
      clicking = true;
      driver->Click(*form->BitBtn1);
      clicking = false;
      statusAfterClick.push_back(form->StatusBar1->SimpleText());
    });
    Run("2");
  }
  // One run: the seed's yield and seven a generation, each click leaving it running.
  EXPECT_EQ(yields, 1 + 2 * 7);
  // A nested run that finished would have left "Pronto" in the bar.
  EXPECT_EQ(statusAfterClick, std::vector<std::string>(1 + 2 * 7, "Desenhando ..."));
  EXPECT_EQ(BlackPixels(*form->Image1), (Cells{{330, 179}}));
}

TEST_F(WindowTest, AnEditDuringARunAppliesFromTheNextCell) {
  ClickPatterns({16});
  // Flip pattern 0 by a click at the 10th yield: after row 100 of generation 2.
  {
    // Yield 1 is the seed's and 2 to 8 are generation 1's, so yield 10 is the second of generation
    // 2.
    AtEveryYield editor([&](int yield) {
      if (yield == 10) ClickEditor(1, 1);
    });
    Run("4");
  }
  // The expected run starts from the rule before the edit: form->Rule() already holds the flip,
  // which would then count from generation 1.
  RuleTable rule;
  rule.ToggleRuleEntry(16, 0);
  const auto flipAtTheTenth = [](int yield, RuleTable& edited) {
    if (yield == 10) edited.ToggleRuleEntry(0, 0);
  };
  EXPECT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(rule, 4, flipAtTheTenth));
  EXPECT_EQ(form->Rule().NextState(0), 1);
}

TEST_F(WindowTest, ARandomRuleDuringARunAppliesFromTheNextCell) {
  driver->Type(*form->Edit2, "60");
  std::vector<RuleTable> rules;
  {
    AtEveryYield randomizer([&](int yield) {
      // Five generations yield 1 + 5 * 7 = 36 times, so nine rules are kept, at yields 4, 8 and so
      // on to 36.
      if (yield % 4 == 0) {
        driver->Click(*form->Button1);
        rules.push_back(form->Rule());
      }
    });
    Run("5");
  }
  EXPECT_TRUE(EditorShowsRule());
  const auto sameRules = [&](int yield, RuleTable& rule) {
    // The random rules are replayed from their copies: yield 4 takes rules[0], yield 36 takes
    // rules[8]. A replay reaching yield 40 would index past the end.
    if (yield % 4 == 0) rule = rules[static_cast<std::size_t>(yield / 4 - 1)];
  };
  EXPECT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(RuleTable{}, 5, sameRules));
}

TEST_F(WindowTest, ClosingDuringARunWaitsForItsEnd) {
  bool visibleAfterClose = false;
  {
    AtEveryYield closer([&](int yield) {
      if (yield != 3) return;
      driver->Close(*form);
      visibleAfterClose = form->Visible();
    });
    Run("2");
  }
  EXPECT_TRUE(visibleAfterClose);
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
  // The window may still be visible when the run returns, so its closing is waited for.
  EXPECT_TRUE(driver->WaitUntil([&] { return !form->Visible(); }));
}

}  // namespace
}  // namespace tessivo::testing
