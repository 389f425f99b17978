// The editor's history and its tip, on their own.

#include "rule_history.h"

#include <gtest/gtest.h>

#include <string>

#include "pattern_hint.h"
#include "window_fixture.h"

namespace tessivo::testing {
namespace {

TEST(RuleHistory, KeepsTheLastThousandSteps) {
  RuleTable rule;
  RuleHistory history;
  for (int step = 0; step < 1200; ++step) {
    history.Record(rule);
    rule.ToggleRuleEntry(step % 33, (step / 33) % 17);
  }
  EXPECT_EQ(history.UndoSteps(), 1000u);
  const RuleTable after = rule;
  int toggles = 0;
  while (history.Undo(rule, [&](int, int, std::int32_t) { ++toggles; })) {
  }
  EXPECT_EQ(toggles, 1000);
  // Back to the rule after the first 200 steps: the entries they flipped, margin included.
  RuleTable expected;
  for (int step = 0; step < 200; ++step) expected.ToggleRuleEntry(step % 33, (step / 33) % 17);
  for (int c = 0; c < RuleTable::kColumns; ++c)
    for (int r = 0; r < RuleTable::kRows; ++r) ASSERT_EQ(rule.Entry(c, r), expected.Entry(c, r));
  while (history.Redo(rule, nullptr)) {
  }
  for (int c = 0; c < RuleTable::kColumns; ++c)
    for (int r = 0; r < RuleTable::kRows; ++r) ASSERT_EQ(rule.Entry(c, r), after.Entry(c, r));
}

TEST(RuleHistory, ARestoredRuleIsSeenAsChanged) {
  // A run rebuilds its look-up of the rule when the rule's revision moves.
  RuleTable rule;
  RuleHistory history;
  history.Record(rule);
  rule.ToggleRuleEntry(0, 0);
  const auto revision = rule.Revision();
  ASSERT_TRUE(history.Undo(rule, nullptr));
  EXPECT_GT(rule.Revision(), revision);
  EXPECT_EQ(rule.NextState(0), 0);
}

TEST(PatternHint, NamesTheLiveCellsAsTheStepReadsThem) {
  struct Case {
    int pattern;
    const char* hint;
  };
  const Case cases[] = {
      {0, "Padrão 0 — nenhuma viva"},
      {1, "Padrão 1 — vivas: acima à direita"},  // the squares light the top-left one
      {4, "Padrão 4 — vivas: acima à esquerda"},
      {16, "Padrão 16 — vivas: a própria célula"},
      {40, "Padrão 40 — vivas: à esquerda, à direita"},
      {320, "Padrão 320 — vivas: abaixo à esquerda, abaixo à direita"},
  };
  for (const Case& c : cases) EXPECT_EQ(PatternHint(c.pattern), c.hint);
}

TEST(PatternHint, NamesEachNeighbourOnTheSideTheStepFindsItOn) {
  // Each cell of the neighbourhood alone: its pattern, where it lies from the cell on the
  // field (rows growing downwards), and its name. The squares show each row mirrored left to
  // right, which makes the sides easy to get wrong: the field decides them.
  struct Case {
    int pattern;
    TPoint offset;
    const char* name;
  };
  const Case cases[] = {
      {4, {-1, -1}, "acima à esquerda"},   {2, {0, -1}, "acima"},
      {1, {1, -1}, "acima à direita"},     {32, {-1, 0}, "à esquerda"},
      {16, {0, 0}, "a própria célula"},    {8, {1, 0}, "à direita"},
      {256, {-1, 1}, "abaixo à esquerda"}, {128, {0, 1}, "abaixo"},
      {64, {1, 1}, "abaixo à direita"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PatternHint(c.pattern),
              "Padrão " + std::to_string(c.pattern) + " — vivas: " + c.name);
    // With only that pattern set, one generation from the centre seed leaves alive just the
    // cell that has the seed at that place around it.
    RuleTable rule;
    rule.ToggleRuleEntry(c.pattern % 32, c.pattern / 32);
    EXPECT_EQ(LiveCellsAfter(rule, 1), (Cells{{330 - c.offset.X, 179 - c.offset.Y}})) << c.name;
  }
}

// What a screen reader hears of the squares names the black ones, numbered in reading order,
// exactly as the window shows them for the pattern under the pointer.
TEST_F(WindowTest, TheSquaresNameSaysWhichOfThemAreBlack) {
  struct Case {
    int pattern;
    const char* name;
    std::vector<int> black;
  };
  const Case cases[] = {
      {0, "Quadrados do padrão 0 — todos brancos", {}},
      {1, "Quadrados do padrão 1 — pretos: 1", {1}},
      {65, "Quadrados do padrão 65 — pretos: 1, 7", {1, 7}},
      {256, "Quadrados do padrão 256 — pretos: 9", {9}},
      {316, "Quadrados do padrão 316 — pretos: 3, 4, 5, 6, 9", {3, 4, 5, 6, 9}},
      {511, "Quadrados do padrão 511 — todos pretos", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SquaresName(c.pattern), c.name);
    MoveOverEditor(5 * (c.pattern % 32) + 2, 5 * (c.pattern / 32) + 2);
    std::vector<int> black;
    const std::vector<TColor> colours = SquareColours();
    for (int k = 1; k <= 9; ++k)
      if (colours[static_cast<std::size_t>(k - 1)] == clBlack) black.push_back(k);
    EXPECT_EQ(black, c.black) << c.pattern;
  }
}

}  // namespace
}  // namespace tessivo::testing
