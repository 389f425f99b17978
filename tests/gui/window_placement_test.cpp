// Where a window goes beside another: to its right, else to its left, else at the screen's
// right edge over it; always on the screen as far as its size lets it, title bar first.

#include "window_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceBeside, RightThenLeftThenOverTheOwnerAlwaysOnTheScreen) {
  struct Case {
    const char* name;
    TRect owner;
    TPoint size;
    TRect workArea;
    TRect placed;
  };
  const TRect screen{0, 0, 1280, 1000};
  const Case cases[] = {
      {"right, tops level", {100, 50, 800, 600}, {400, 300}, screen, {800, 50, 1200, 350}},
      {"right, touching the edge", {100, 50, 880, 600}, {400, 300}, screen, {880, 50, 1280, 350}},
      {"left", {500, 50, 1200, 600}, {400, 300}, screen, {100, 50, 500, 350}},
      {"neither: the right edge", {300, 50, 1000, 600}, {400, 300}, screen, {880, 50, 1280, 350}},
      {"raised to fit", {100, 800, 800, 990}, {400, 300}, screen, {800, 700, 1200, 1000}},
      {"owner above the screen", {100, -80, 800, 600}, {400, 300}, screen, {800, 0, 1200, 300}},
      {"too big: top left on the screen",
       {100, 50, 800, 600},
       {1500, 1200},
       screen,
       {0, 0, 1500, 1200}},
      {"a second screen",
       {1400, 100, 2000, 700},
       {400, 300},
       {1280, 40, 2560, 1000},
       {2000, 100, 2400, 400}},
      {"a second screen, left of the owner",
       {1900, 100, 2500, 700},
       {400, 300},
       {1280, 40, 2560, 1000},
       {1500, 100, 1900, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TRect placed = PlaceBeside(c.owner, c.size, c.workArea);
    EXPECT_EQ(placed, c.placed) << placed.Left << ", " << placed.Top << ", " << placed.Right << ", "
                                << placed.Bottom;
  }
}

}  // namespace
