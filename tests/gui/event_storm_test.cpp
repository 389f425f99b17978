// A storm of input: presses with every button, in and out of the editor and while the mouse
// is captured, moves anywhere, the random rule with good and bad percentages, short runs
// with edits at their yields, and a close in the middle of a run. After every step the
// editor must show exactly the rule, and the rule must hold exactly the flips the presses
// asked for.
//
// Reproducible: the seed is printed; TESSIVO_STORM_SEED=<seed> repeats a storm, and
// TESSIVO_STORM_STEPS=<n> makes it longer.

#include <climits>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>

#include "window_fixture.h"

namespace tessivo::testing {
namespace {

unsigned long EnvironmentNumber(const char* name, unsigned long otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr ? std::strtoul(text, nullptr, 10) : otherwise;
}

// What a number field must read as: "0" in front, then only decimal digits up to 2^31 − 1.
std::optional<std::int32_t> ExpectedNumber(const std::string& field) {
  long long value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

class EventStorm : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    seed = static_cast<unsigned>(EnvironmentNumber("TESSIVO_STORM_SEED", std::random_device{}()));
    std::printf("event storm seed: %u (TESSIVO_STORM_SEED=%u repeats it)\n", seed, seed);
    random.seed(seed);
  }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  bool Chance(int percent) { return Uniform(0, 99) < percent; }

  // Somewhere on the editor, near it, or far away.
  TPoint AnyPoint() {
    switch (Uniform(0, 3)) {
      case 0:
        return {Uniform(0, 159), Uniform(0, 79)};
      case 1:
        return {Uniform(-20, 180), Uniform(-20, 100)};
      case 2:
        return {Uniform(-3000, 3000), Uniform(-3000, 3000)};
      default:
        return {Uniform(INT_MIN / 2, INT_MAX / 2), Uniform(INT_MIN / 2, INT_MAX / 2)};
    }
  }

  TMouseButton AnyButton() {
    constexpr TMouseButton buttons[] = {mbLeft, mbRight, mbMiddle};
    return buttons[Uniform(0, 2)];
  }

  static TShiftState Held(TMouseButton button) {
    if (button == mbLeft) return ssLeft;
    return button == mbRight ? ssRight : ssMiddle;
  }

  // A press the editor hears of: on the picture, or anywhere while the left button holds the
  // mouse. The model flips what the press names, if it names a pattern's cell.
  void Press() {
    const TMouseButton button = AnyButton();
    const bool captured = Chance(40);
    const TPoint at = captured ? AnyPoint() : TPoint{Uniform(0, 159), Uniform(0, 79)};
    const TShiftState held = Held(button) | (captured ? TShiftState{ssLeft} : 0u);
    driver->MouseDown(*form->Image2, button, at, held);
    driver->MouseUp(*form->Image2, button, at, held & ~Held(button));
    const int c = at.X / 5;
    const int r = at.Y / 5;
    if (c >= 0 && c < 32 && r >= 0 && r < 16) model[c][r] ^= 1;
  }

  // A move; the squares show its pattern when the editor hears of it, and keep their colours
  // when it does not.
  void Move() {
    const TShiftState held = Chance(50) ? TShiftState{ssLeft} : 0u;
    const TPoint at = AnyPoint();
    MoveOverEditor(at.X, at.Y, held);
    const bool heard = held == ssLeft || TRect{0, 0, 160, 80}.Contains(at);
    if (heard) {
      squares = static_cast<unsigned>(at.X / 5) + 32u * static_cast<unsigned>(at.Y / 5);
    }
    ASSERT_EQ(SquareColours(), SquaresFor(squares))
        << "the squares after a move to " << at.X << "," << at.Y;
  }

  std::string AnyPercentage() {
    static const char* const texts[] = {"",    "0",   "1",   "50",          "85",        "99",
                                        "100", "250", "abc", "-5",          "+1",        " 1",
                                        "x64", "1 ",  "١",   "99999999999", "2147483647"};
    return texts[Uniform(0, static_cast<int>(std::size(texts)) - 1)];
  }

  void RandomRuleStep() {
    const std::string text = AnyPercentage();
    const std::size_t errorsBefore = errors.size();
    RandomRule(text);
    if (ExpectedNumber(text)) {
      ASSERT_EQ(errors.size(), errorsBefore) << "percentage '" << text << "'";
      for (int c = 0; c < RuleTable::kColumns; ++c)
        for (int r = 0; r < RuleTable::kRows; ++r) model[c][r] = form->Rule().Entry(c, r);
      ASSERT_EQ(model[0][0], 0) << "the random rule never sets pattern 0";
    } else {
      ASSERT_EQ(errors.size(), errorsBefore + 1) << "percentage '" << text << "'";
      ++expectedErrors;
      ASSERT_EQ(errors.back(), "'0" + text + "' is not a valid integer value.");
    }
  }

  void Step() {
    const int what = Uniform(0, 99);
    if (what < 55) {
      Press();
    } else if (what < 90) {
      Move();
    } else {
      RandomRuleStep();
    }
  }

  ::testing::AssertionResult RuleIsTheModel() {
    for (int c = 0; c < RuleTable::kColumns; ++c)
      for (int r = 0; r < RuleTable::kRows; ++r)
        if (form->Rule().Entry(c, r) != model[c][r])
          return ::testing::AssertionFailure() << "entry (" << c << ", " << r << ")";
    return ::testing::AssertionSuccess();
  }

  // A short run with storm steps at its yields; the display must end as the engine computes
  // it with the rule changing at the same yields.
  void RunWithStorm(bool closeOnTheWay) {
    const int generations = Uniform(0, 3);
    std::map<int, RuleTable> ruleAtYield;
    const RuleTable startRule = form->Rule();
    const int closeAt = closeOnTheWay ? Uniform(1, 1 + 7 * generations) : -1;
    {
      AtEveryYield storm([&](int yield) {
        for (int i = Uniform(0, 4); i > 0; --i) Step();
        if (yield == closeAt) driver->Close(*form);
        ruleAtYield[yield] = form->Rule();
      });
      Run(std::to_string(generations));
    }
    ASSERT_TRUE(RuleIsTheModel());
    const auto sameRules = [&](int yield, RuleTable& rule) {
      if (auto it = ruleAtYield.find(yield); it != ruleAtYield.end()) rule = it->second;
    };
    ASSERT_EQ(BlackPixels(*form->Image1), LiveCellsAfter(startRule, generations, sameRules))
        << "the display after " << generations << " generations";
  }

  unsigned seed = 0;
  unsigned squares = 0;  // the pattern the nine squares show
  std::size_t expectedErrors = 0;
  std::mt19937 random;
  int model[RuleTable::kColumns][RuleTable::kRows] = {};
};

TEST_F(EventStorm, EditorAndRuleAgreeThroughThousandsOfEvents) {
  const unsigned long steps = EnvironmentNumber("TESSIVO_STORM_STEPS", 3000);
  for (unsigned long step = 0; step < steps; ++step) {
    if (Chance(1)) {
      ASSERT_NO_FATAL_FAILURE(RunWithStorm(false)) << "seed " << seed << ", step " << step;
    } else {
      ASSERT_NO_FATAL_FAILURE(Step()) << "seed " << seed << ", step " << step;
    }
    ASSERT_TRUE(RuleIsTheModel()) << "seed " << seed << ", step " << step;
    ASSERT_EQ(errors.size(), expectedErrors) << "an error report nobody asked for: seed " << seed;
    if (form->Image2->HasPicture()) {
      ASSERT_TRUE(EditorShowsRule()) << "seed " << seed << ", step " << step;
    }
  }
  // At last a close in the middle of a run: the run ends, then the window goes.
  ASSERT_NO_FATAL_FAILURE(RunWithStorm(true)) << "seed " << seed;
  EXPECT_EQ(form->StatusBar1->SimpleText(), "Pronto");
  EXPECT_TRUE(driver->WaitUntil([&] { return !form->Visible(); })) << "seed " << seed;
}

}  // namespace
}  // namespace tessivo::testing
