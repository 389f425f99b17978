#pragma once

// The statistics window's plot: live cells and changed cells against the generation, drawn
// on a bitmap by the layer's own pixels, so that it looks the same on every platform. The
// canvas draws no text: the window puts the ticks' numbers in labels beside the picture, at
// the places PlotX and PlotY give.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "canvas.h"
#include "stats_series.h"

// The colours of the two lines, of the grid at the ticks and of the frame.
constexpr TColor kLiveLineColor = clBlack;
constexpr TColor kChangedLineColor = 0xC04000;
constexpr TColor kPlotGridColor = 0xE4E4E4;
constexpr TColor kPlotFrameColor = 0x808080;

// One axis: the values its ticks mark, from the lowest end to the highest (the first and the
// last tick are the axis' two ends), and where a value lies along it. Values below 0 count as
// 0: generations and cell counts are never negative.
struct PlotAxis {
  std::vector<std::int64_t> ticks;
  bool logarithmic = false;

  std::int64_t Lowest() const { return ticks.empty() ? 0 : ticks.front(); }
  std::int64_t Highest() const { return ticks.empty() ? 0 : ticks.back(); }
  // 0 at the lowest end, 1 at the highest, and clamped to those. On a logarithmic axis a
  // value v lies at log(1 + v), so that 0 has a place at the foot, and 1, 10, 100… above it.
  double Fraction(std::int64_t value) const;
};

// A linear axis from `lowest` to `highest` with round ticks: a step of 1, 2 or 5 times a power
// of ten, the smallest that needs at most `mostIntervals` steps; its ends are the multiples of
// the step at or outside the values. An axis with nothing to span (lowest = highest) still
// spans one step.
PlotAxis NiceAxis(std::int64_t lowest, std::int64_t highest, int mostIntervals = 5);

// A logarithmic axis from 0 to the first power of ten at or above `highest` (at least 10),
// with ticks at 0, 1 and the powers of ten between, every second or third of them when more
// than `mostIntervals` intervals would be needed.
PlotAxis LogarithmicAxis(std::int64_t highest, int mostIntervals = 7);

// A tick's number as the labels show it: whole thousands, millions and billions from ten
// thousand on in words ("20 mil", "3 mi", "5 bi"), so that a label stays short.
std::string TickText(std::int64_t value);

// What the plot shows: the series' points, then the latest generation when the series does
// not end with it (a thinned series keeps only every s-th generation; the last one always
// shows); for the series' last generation the latest counts replace the point, as after an
// edit of the field. This is what the CSV file holds too.
struct PlotData {
  std::span<const tessivo::GenerationCounts> series;
  std::optional<tessivo::GenerationCounts> latest;
};

// The most ticks the axes AxesFor gives can have, for the labels beside the plot.
constexpr int kMostGenerationTicks = 7;
constexpr int kMostCellTicks = 8;

struct PlotAxes {
  PlotAxis generations;
  PlotAxis cells;
};

// The axes for the data: generations from the first shown to the last, cells from 0 to the
// most shown (live or changed), linear or logarithmic.
PlotAxes AxesFor(const PlotData& data, bool logarithmic);

// The pixel column of a generation and the pixel row of a cell count on a plot of that size:
// the axes' ends lie on the picture's edges.
int PlotX(int width, const PlotAxis& axis, std::int64_t value);
int PlotY(int height, const PlotAxis& axis, std::int64_t value);

// Draws the plot over the whole bitmap: white, a grid line at each tick, a frame, the changed
// cells' line and the live cells' line over it. Many points can share a pixel column (a long
// run thinned to 65 536 points on a few hundred pixels): each column draws the span its
// points cover, so the cost follows the points and the picture's size, not the lines' length.
void PlotSeries(TBitmap& bitmap, const PlotData& data, const PlotAxes& axes);

// The same with the axes the data asks for, which it returns for the labels.
PlotAxes PlotSeries(TBitmap& bitmap, const PlotData& data, bool logarithmic);
