// Drawing on a picture: Rectangle outlines with the pen and fills with the brush over x1 to
// x2 − 1 and y1 to y2 − 1, clipped to the picture, and every drawing call asks for a repaint
// of what it changed.

#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

constexpr TColor kPen = 0x112233;
constexpr TColor kBrush = 0x445566;

// The picture as rows of characters: '.' white, 'p' pen, 'b' brush, '#' black.
std::vector<std::string> Rows(TCanvas& canvas, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      switch (canvas.Pixel(x, y)) {
        case clWhite:
          row += '.';
          break;
        case kPen:
          row += 'p';
          break;
        case kBrush:
          row += 'b';
          break;
        case clBlack:
          row += '#';
          break;
        default:
          row += '?';
      }
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(Canvas, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<std::string> picture;
  };
  const Case cases[] = {
      {1, 1, 5, 4, {"......", ".pppp.", ".pbbp.", ".pppp.", "......"}},
      {0, 0, 2, 2, {"pp....", "pp....", "......", "......", "......"}},
      {2, 1, 3, 2, {"......", "..p...", "......", "......", "......"}},
      {3, 3, 3, 4, {"......", "......", "......", "......", "......"}},  // empty
      {4, 4, 2, 2, {"......", "......", "......", "......", "......"}},  // reversed
      // Clipped: the outline beyond the picture is not drawn, the fill inside is.
      {-2, -2, 3, 3, {"bbp...", "bbp...", "ppp...", "......", "......"}},
      {4, 3, 9, 9, {"......", "......", "......", "....pp", "....pb"}},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}},
  };
  for (const Case& c : cases) {
    std::vector<TRect> repaints;
    TBitmap bitmap(6, 5, [&](const TRect& area) { repaints.push_back(area); });
    TCanvas& canvas = *bitmap.Canvas();
    canvas.SetPenColor(kPen);
    canvas.SetBrushColor(kBrush);
    canvas.Rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Rows(canvas, 6, 5), c.picture) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
    const bool drew =
        c.picture != Case{0, 0, 0, 0, {"......", "......", "......", "......", "......"}}.picture;
    EXPECT_EQ(repaints.size(), drew ? 1u : 0u);
  }
}

TEST(Canvas, PixelsOutsideThePictureAreNeitherReadNorWritten) {
  int repaints = 0;
  TBitmap bitmap(3, 2, [&](const TRect&) { ++repaints; });
  TCanvas& canvas = *bitmap.Canvas();
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, INT_MAX}}) {
    canvas.SetPixel(x, y, clBlack);
    EXPECT_EQ(canvas.Pixel(x, y), clNone);
  }
  EXPECT_EQ(repaints, 0);
  canvas.SetPixel(2, 1, clBlack);
  EXPECT_EQ(canvas.Pixel(2, 1), clBlack);
  EXPECT_EQ(Rows(canvas, 3, 2), (std::vector<std::string>{"...", "..#"}));
  EXPECT_EQ(repaints, 1);
}

TEST(Canvas, RowsWrittenDirectlyAreRepaintedWhole) {
  std::vector<TRect> repaints;
  TBitmap bitmap(8, 6, [&](const TRect& area) { repaints.push_back(area); });
  bitmap.ScanLine(2)[5] = PixelOf(clBlack);
  bitmap.RowsModified(2, 4);
  bitmap.RowsModified(5, 4);  // nothing
  EXPECT_EQ(repaints, (std::vector<TRect>{{0, 2, 8, 5}}));
  EXPECT_EQ(bitmap.Canvas()->Pixel(5, 2), clBlack);
}

}  // namespace
