// The statistics plot: round ticks that span the values, a logarithmic scale where 0 has a
// place, short tick numbers, and lines drawn where the counts put them, however many points
// share a pixel column.

#include "statistics_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using tessivo::GenerationCounts;
using Ticks = std::vector<std::int64_t>;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(NiceAxis, TicksAreRoundAndSpanTheValues) {
  struct Case {
    std::int64_t lowest, highest;
    int mostIntervals;
    Ticks ticks;
  };
  const Case cases[] = {
      {0, 0, 5, {0, 1}},                // nothing to span: one step
      {0, 1, 5, {0, 1}},                //
      {0, 7, 5, {0, 2, 4, 6, 8}},       // 1 would need 7 steps
      {0, 10, 5, {0, 2, 4, 6, 8, 10}},  // a value on a tick ends the axis there
      {0, 11, 5, {0, 5, 10, 15}},       //
      {3, 97, 5, {0, 20, 40, 60, 80, 100}},
      {5000, 5100, 6, {5000, 5020, 5040, 5060, 5080, 5100}},  // a run continued from 5000
      {5001, 5001, 6, {5001, 5002}},
      {0, 236082, 5, {0, 50000, 100000, 150000, 200000, 250000}},  // a full field
      {-10, 4, 5, {0, 1, 2, 3, 4}},                                // below 0 counts as 0
      {0, 1, 0, {0, 1}},                                           // at least one interval
      {kMax, kMax, 5, {kMax - 1, kMax}},                           // no overflow at the end
      {0, kMax, 5, {0, kMax}},  // no round step fits: the values are the ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lowest) + " … " + std::to_string(c.highest));
    EXPECT_EQ(NiceAxis(c.lowest, c.highest, c.mostIntervals).ticks, c.ticks);
  }
}

// Over many ranges: evenly spaced ticks at multiples of the step, which is 1, 2 or 5 times a
// power of ten, the smallest that keeps to the intervals asked for, with the values inside.
TEST(NiceAxis, TheStepIsTheSmallestRoundOneThatFits) {
  // The round step below `step`: 5 below 10, 2 below 5, 1 below 2; 0 below 1.
  const auto below = [](std::int64_t step) -> std::int64_t {
    std::int64_t power = 1;
    while (step / power >= 10) power *= 10;
    const std::int64_t lead = step / power;
    if (lead == 1) return power / 10 * 5;
    return lead == 2 ? power : 2 * power;
  };
  const auto round = [](std::int64_t step) {
    while (step % 10 == 0) step /= 10;
    return step == 1 || step == 2 || step == 5;
  };
  const auto intervals = [](std::int64_t low, std::int64_t high, std::int64_t step) {
    return (high + step - 1) / step - low / step;
  };
  for (const std::int64_t lowest : {0, 1, 9, 10, 99, 1234, 99999}) {
    for (std::int64_t span = 1; span < 3000; span += span / 7 + 1) {
      const std::int64_t highest = lowest + span;
      for (const int most : {2, 5, 6}) {
        SCOPED_TRACE(std::to_string(lowest) + " … " + std::to_string(highest) + " in " +
                     std::to_string(most));
        const Ticks ticks = NiceAxis(lowest, highest, most).ticks;
        ASSERT_GE(ticks.size(), 2u);
        const std::int64_t step = ticks[1] - ticks[0];
        ASSERT_TRUE(round(step)) << step;
        for (std::size_t k = 1; k < ticks.size(); ++k) EXPECT_EQ(ticks[k] - ticks[k - 1], step);
        EXPECT_EQ(ticks.front() % step, 0);
        EXPECT_LE(ticks.front(), lowest);
        EXPECT_GE(ticks.back(), highest);
        EXPECT_LE(static_cast<int>(ticks.size()) - 1, most);
        if (below(step) >= 1) {
          EXPECT_GT(intervals(lowest, highest, below(step)), most);
        }
      }
    }
  }
}

TEST(LogarithmicAxis, DecadesFromZeroToThePowerAboveTheHighest) {
  struct Case {
    std::int64_t highest;
    int mostIntervals;
    Ticks ticks;
  };
  const Case cases[] = {
      {0, 7, {0, 1, 10}},
      {10, 7, {0, 1, 10}},
      {11, 7, {0, 1, 10, 100}},
      {236082, 7, {0, 1, 10, 100, 1000, 10000, 100000, 1000000}},
      {236082, 3, {0, 1, 1000, 1000000}},               // every third decade
      {1000001, 4, {0, 1, 1000, 1000000, 1000000000}},  // every third decade, past 10^7
      {kMax,
       7,
       {0, 1, 1000, 1000000, 1000000000, 1000000000000, 1000000000000000,
        1000000000000000000}},  // stops at 10^18, within 64 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.highest);
    const PlotAxis axis = LogarithmicAxis(c.highest, c.mostIntervals);
    EXPECT_TRUE(axis.logarithmic);
    EXPECT_EQ(axis.ticks, c.ticks);
  }
}

// 0 sits at the foot, 1 a little above it, and each decade takes the same height.
TEST(LogarithmicAxis, ZeroHasAPlaceAndDecadesAreEvenlySpaced) {
  const PlotAxis axis = LogarithmicAxis(1000000);
  EXPECT_EQ(axis.Fraction(0), 0.0);
  EXPECT_GT(axis.Fraction(1), 0.0);
  EXPECT_EQ(axis.Fraction(1000000), 1.0);
  EXPECT_EQ(axis.Fraction(5000000), 1.0);  // beyond the top: at the top
  EXPECT_EQ(axis.Fraction(-3), 0.0);
  for (std::int64_t decade = 10; decade < 1000000; decade *= 10) {
    EXPECT_NEAR(axis.Fraction(decade * 10) - axis.Fraction(decade), 1.0 / 6, 0.01) << decade;
  }
  // On a picture 61 rows high: 0 on the bottom row, 10^6 on the top one, a decade 10 rows.
  EXPECT_EQ(PlotY(61, axis, 0), 60);
  EXPECT_EQ(PlotY(61, axis, 1000), 30);
  EXPECT_EQ(PlotY(61, axis, 1000000), 0);
}

TEST(TickText, RoundThousandsMillionsAndBillionsInWords) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {9000, "9000"},  // below ten thousand the digits are short enough
      {10000, "10 mil"},
      {12500, "12500"},
      {250000, "250 mil"},
      {1000000, "1 mi"},
      {1500000, "1500 mil"},
      {2000000000, "2 bi"},
      {1000000000000, "1 tri"},
      {1000000000000000000, "1000000 tri"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TickText(value), text) << value;
}

// A picture as rows of characters: '.' white, 'L' the live line, 'c' the changed line, '+' the
// grid or the frame.
std::vector<std::string> Rows(TBitmap& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width(); ++x) {
      switch (bitmap.Canvas()->Pixel(x, y)) {
        case clWhite:
          row += '.';
          break;
        case kLiveLineColor:
          row += 'L';
          break;
        case kChangedLineColor:
          row += 'c';
          break;
        case kPlotGridColor:
        case kPlotFrameColor:
          row += '+';
          break;
        default:
          row += '?';
      }
    }
    rows.push_back(row);
  }
  return rows;
}

// Generations 0 … 10 on 11 columns, counts 0 … 10 on 11 rows: one pixel each. Live cells fall
// from 10 to 0, 5 cells change each generation; the live line lies over the changed one.
TEST(PlotSeries, EachCountAtItsPlaceTheLiveLineOnTop) {
  std::vector<GenerationCounts> points;
  for (int g = 0; g <= 10; ++g) points.push_back({g, 10 - g, 5});
  TBitmap bitmap(11, 11, nullptr);
  const PlotAxes axes = PlotSeries(bitmap, {points, std::nullopt}, false);
  EXPECT_EQ(axes.generations.ticks, (Ticks{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(axes.cells.ticks, (Ticks{0, 2, 4, 6, 8, 10}));
  const std::vector<std::string> rows = Rows(bitmap);
  for (int y = 0; y <= 10; ++y) {
    for (int x = 0; x <= 10; ++x) {
      const char expected = x == y ? 'L' : y == 5 ? 'c' : '\0';
      if (expected != '\0') {
        EXPECT_EQ(rows[y][x], expected) << "(" << x << ", " << y << ")";
      } else {
        EXPECT_TRUE(rows[y][x] == '.' || rows[y][x] == '+') << "(" << x << ", " << y << ")";
      }
    }
  }
}

// A thousand generations on three columns, the live count swinging between 0 and 10 each
// generation: every column spans the whole height, however short each swing is.
TEST(PlotSeries, PointsSharingAColumnDrawTheSpanTheyCover) {
  std::vector<GenerationCounts> points;
  for (int g = 0; g <= 1000; ++g) points.push_back({g, g % 2 == 0 ? 0 : 10, 0});
  TBitmap bitmap(3, 11, nullptr);
  const PlotAxes axes = PlotSeries(bitmap, {points, std::nullopt}, false);
  EXPECT_EQ(axes.generations.Highest(), 1000);
  for (const std::string& row : Rows(bitmap)) EXPECT_EQ(row, "LLL");
}

// The latest generation shows after a thinned series' last point, and takes the place of a
// last point of its own generation, as after an edit of the field.
TEST(PlotSeries, TheLatestGenerationEndsTheLine) {
  const std::vector<GenerationCounts> series = {{0, 0, 0}, {4, 4, 0}, {8, 8, 0}};
  TBitmap bitmap(11, 11, nullptr);

  PlotAxes axes = PlotSeries(bitmap, {series, GenerationCounts{10, 10, 0}}, false);
  EXPECT_EQ(axes.generations.ticks, (Ticks{0, 2, 4, 6, 8, 10}));
  EXPECT_EQ(Rows(bitmap)[0][10], 'L');  // (10, 10): the top right corner

  axes = PlotSeries(bitmap, {series, GenerationCounts{8, 2, 0}}, false);
  EXPECT_EQ(axes.cells.Highest(), 4);  // 8 live cells are no longer shown
  EXPECT_EQ(axes.generations.Highest(), 8);
  const std::vector<std::string> rows = Rows(bitmap);
  EXPECT_EQ(rows[PlotY(11, axes.cells, 2)][10], 'L');
  for (int y = 0; y < 5; ++y) EXPECT_NE(rows[y][10], 'L') << y;
}

// Nothing to show, or no room: a frame, no line, no fault.
TEST(PlotSeries, EmptyDataAndTinyPictures) {
  TBitmap bitmap(5, 4, nullptr);
  const PlotAxes axes = PlotSeries(bitmap, {}, true);
  EXPECT_EQ(axes.generations.ticks, (Ticks{0, 1}));
  EXPECT_EQ(axes.cells.ticks, (Ticks{0, 1, 10}));
  EXPECT_EQ(Rows(bitmap), (std::vector<std::string>{"+++++", "+...+", "+++++", "+++++"}));

  const std::vector<GenerationCounts> points = {{0, 3, 1}, {1, 0, 3}};
  TBitmap dot(1, 1, nullptr);
  PlotSeries(dot, {points, GenerationCounts{5, 7, 0}}, false);
  EXPECT_EQ(Rows(dot), (std::vector<std::string>{"L"}));

  // Axes made by hand with no ticks or no height: every value at the foot.
  EXPECT_EQ(PlotAxis{}.Fraction(5), 0.0);
  EXPECT_EQ((PlotAxis{{0}, true}).Fraction(5), 0.0);
  EXPECT_EQ((PlotAxis{{7, 7}, false}).Fraction(9), 0.0);
  TBitmap flat(3, 3, nullptr);
  PlotSeries(flat, {points, std::nullopt}, PlotAxes{{}, {{0}, true}});
  EXPECT_EQ(Rows(flat), (std::vector<std::string>{"+++", "+.+", "L++"}));
}

}  // namespace
