// The rule editor: clicks, the nine squares, and the random rule.

#include <vector>

#include "window_fixture.h"

namespace tessivo::testing {
namespace {

TEST_F(WindowTest, AClickFlipsItsCellAndPaintsIt) {
  ClickEditor(7, 12);  // cell (1, 2): pattern 65
  EXPECT_EQ(form->Rule().NextState(65), 1);
  EXPECT_EQ(form->Rule().Entry(1, 2), 1);
  for (int y = 8; y <= 15; ++y) {
    for (int x = 3; x <= 10; ++x) {
      const bool inside = x >= 5 && x <= 8 && y >= 10 && y <= 13;
      EXPECT_EQ(ColourAt(*form->Image2, x, y), inside ? clBlack : clWhite) << x << "," << y;
    }
  }
  EXPECT_TRUE(EditorShowsRule());
}

TEST_F(WindowTest, TwoClicksOnOneCellLeaveItAsItWas) {
  for (TMouseButton button : {mbLeft, mbRight, mbMiddle}) {
    ClickEditor(100, 40, button);
    EXPECT_EQ(form->Rule().Entry(20, 8), 1);
    ClickEditor(103, 43, button);
    EXPECT_EQ(form->Rule().Entry(20, 8), 0);
    EXPECT_TRUE(EditorShowsRule());
  }
}

TEST_F(WindowTest, TheSquaresShowThePatternUnderThePointer) {
  struct Case {
    TPoint at;
    unsigned pattern;
  };
  const Case cases[] = {{{0, 0}, 0},      {{5, 0}, 1},   {{9, 4}, 1},
                        {{159, 79}, 511}, {{80, 0}, 16}, {{0, 5}, 32}};
  for (const Case& c : cases) {
    MoveOverEditor(c.at.X, c.at.Y);
    EXPECT_EQ(SquareColours(), SquaresFor(c.pattern)) << c.pattern;
  }
  EXPECT_EQ(form->Shape1->PenColor(), clGreen);
  // With no button held, moves outside the picture do not reach it: the squares keep the last.
  MoveOverEditor(-7, -3);
  EXPECT_EQ(SquareColours(), SquaresFor(32));
}

TEST_F(WindowTest, WhileTheLeftButtonHoldsTheMouseMovesFromAnywhereCount) {
  struct Case {
    TPoint at;
    unsigned pattern;  // low nine bits of (X div 5) + 32 × (Y div 5)
  };
  const Case cases[] = {{{-7, -3}, 511u},       // −1
                        {{-20, 0}, 512u - 4u},  // −4
                        {{-1, -1}, 0u},         // truncation: cell (0, 0)
                        {{-6, -400}, (512u - 1u - 32u * 80u) & 511u},
                        {{400, 20}, 80u + 32u * 4u},
                        {{2000000000, 2000000000}, (400000000u + 32u * 400000000u) & 511u}};
  for (const Case& c : cases) {
    MoveOverEditor(c.at.X, c.at.Y, ssLeft);
    EXPECT_EQ(SquareColours(), SquaresFor(c.pattern)) << c.at.X << "," << c.at.Y;
  }
  // Held by the right button, a move outside the picture does not reach it.
  MoveOverEditor(2, 2, ssRight);
  MoveOverEditor(-7, -3, ssRight);
  EXPECT_EQ(SquareColours(), SquaresFor(0));
}

TEST_F(WindowTest, PressesOutsideThePatternGridChangeNothing) {
  // While the left button holds the mouse, presses of other buttons come from anywhere.
  const TPoint outside[] = {{-6, 10}, {10, -6},           {160, 10},      {164, 79},
                            {10, 80}, {-100000, -100000}, {2000000000, 5}};
  for (TPoint at : outside) ClickEditor(at.X, at.Y, mbRight);
  for (int c = 0; c < RuleTable::kColumns; ++c)
    for (int r = 0; r < RuleTable::kRows; ++r) ASSERT_EQ(form->Rule().Entry(c, r), 0);
  // Just left of or above the picture, truncation still names column or row 0.
  ClickEditor(-3, 12, mbMiddle);
  EXPECT_EQ(form->Rule().Entry(0, 2), 1);
}

int PatternsSet(const RuleTable& rule) {
  int set = 0;
  for (int p = 0; p < RuleTable::kPatterns; ++p) set += rule.NextState(p);
  return set;
}

TEST_F(WindowTest, RandomRuleFollowsThePercentage) {
  ClickPatterns({0, 7});
  RandomRule("85");
  EXPECT_EQ(form->Rule().NextState(0), 0);
  EXPECT_GT(PatternsSet(form->Rule()), 512 * 22 / 100);
  EXPECT_LT(PatternsSet(form->Rule()), 512 * 48 / 100);
  EXPECT_TRUE(EditorShowsRule());

  RandomRule("");
  EXPECT_EQ(PatternsSet(form->Rule()), 511);
  EXPECT_EQ(form->Rule().NextState(0), 0);
  EXPECT_TRUE(EditorShowsRule());

  RandomRule("100");
  EXPECT_EQ(PatternsSet(form->Rule()), 0);
  EXPECT_TRUE(EditorShowsRule());
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, RandomRuleWithABadPercentageChangesNothing) {
  ClickPatterns({3, 300});
  const std::vector<TColor> before = PixelsOf(*form->Image2);
  RandomRule("abc");
  EXPECT_EQ(errors, std::vector<std::string>{"'0abc' is not a valid integer value."});
  EXPECT_EQ(PatternsSet(form->Rule()), 2);
  EXPECT_EQ(PixelsOf(*form->Image2), before);
}

}  // namespace
}  // namespace tessivo::testing
