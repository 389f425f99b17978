#include "statistics_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

using tessivo::GenerationCounts;

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

// Each point the plot shows, in order of generation.
template <class Visit>
void ForEachPoint(const PlotData& data, Visit visit) {
  std::span<const GenerationCounts> series = data.series;
  const bool replacesLast =
      data.latest && !series.empty() && data.latest->generation == series.back().generation;
  if (replacesLast) series = series.first(series.size() - 1);
  for (const GenerationCounts& point : series) visit(point);
  if (data.latest && (series.empty() || data.latest->generation > series.back().generation)) {
    visit(*data.latest);
  }
}

}  // namespace

double PlotAxis::Fraction(std::int64_t value) const {
  if (ticks.empty()) return 0;
  const double lowest = static_cast<double>(Lowest());
  const double highest = static_cast<double>(Highest());
  const double v = static_cast<double>(std::max<std::int64_t>(value, 0));
  double fraction = 0;
  // An axis made by hand may have no height: everything then lies at its foot.
  if (logarithmic && highest > 0) {
    fraction = std::log10(1 + v) / std::log10(1 + highest);
  } else if (!logarithmic && highest > lowest) {
    fraction = (v - lowest) / (highest - lowest);
  }
  return std::clamp(fraction, 0.0, 1.0);
}

PlotAxis NiceAxis(std::int64_t lowest, std::int64_t highest, int mostIntervals) {
  const std::int64_t most = std::max(mostIntervals, 1);
  std::int64_t low = std::max<std::int64_t>(lowest, 0);
  std::int64_t high = std::max(highest, low);
  if (high == low) {
    if (high == kInt64Max) {
      --low;
    } else {
      ++high;
    }
  }
  // Steps of 1, 2 and 5 times 10^0 … 10^18, all within 64 bits.
  std::int64_t power = 1;
  for (int exponent = 0;; ++exponent) {
    for (const std::int64_t factor : {1, 2, 5}) {
      const std::int64_t step = factor * power;
      const std::int64_t first = low / step;
      const std::int64_t last = high / step + (high % step != 0 ? 1 : 0);
      if (last - first > most || last > kInt64Max / step) continue;
      PlotAxis axis;
      // Counted, not compared with `last`: the last tick may be the largest 64-bit number.
      for (std::int64_t k = 0; k <= last - first; ++k) axis.ticks.push_back((first + k) * step);
      return axis;
    }
    if (exponent == 18) break;
    power *= 10;
  }
  // Only values near the end of 64 bits get here: their own two ends are the ticks.
  return PlotAxis{{low, high}, false};
}

PlotAxis LogarithmicAxis(std::int64_t highest, int mostIntervals) {
  const int most = std::max(mostIntervals, 2);
  // The decades 10^1 … 10^top, top the first at or above `highest`, and at most 10^18.
  int top = 1;
  std::int64_t power = 10;
  while (power < highest && top < 18) {
    power *= 10;
    ++top;
  }
  // Ticks at 0, 1 and every `stride`-th decade, the last one at the top.
  const int stride = (top + most - 2) / (most - 1);
  const int decades = (top + stride - 1) / stride;
  PlotAxis axis{{0, 1}, true};
  for (int k = 1; k <= decades; ++k) {
    const int exponent = std::min(k * stride, 18);
    std::int64_t value = 1;
    for (int e = 0; e < exponent; ++e) value *= 10;
    axis.ticks.push_back(value);
  }
  return axis;
}

std::string TickText(std::int64_t value) {
  struct Unit {
    std::int64_t size;
    const char* word;
  };
  static constexpr Unit kUnits[] = {
      {1'000'000'000'000, "tri"}, {1'000'000'000, "bi"}, {1'000'000, "mi"}, {1'000, "mil"}};
  if (value >= 10'000) {
    for (const Unit& unit : kUnits) {
      if (value >= unit.size && value % unit.size == 0) {
        return std::to_string(value / unit.size) + " " + unit.word;
      }
    }
  }
  return std::to_string(value);
}

PlotAxes AxesFor(const PlotData& data, bool logarithmic) {
  bool any = false;
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t most = 0;
  ForEachPoint(data, [&](const GenerationCounts& point) {
    if (!any) first = point.generation;
    any = true;
    last = point.generation;
    most = std::max({most, std::int64_t{point.live}, std::int64_t{point.changed}});
  });
  return {NiceAxis(first, last, kMostGenerationTicks - 1),
          logarithmic ? LogarithmicAxis(most, kMostCellTicks - 1) : NiceAxis(0, most, 5)};
}

int PlotX(int width, const PlotAxis& axis, std::int64_t value) {
  const int span = std::max(width - 1, 0);
  return static_cast<int>(axis.Fraction(value) * span + 0.5);
}

int PlotY(int height, const PlotAxis& axis, std::int64_t value) {
  const int span = std::max(height - 1, 0);
  return span - static_cast<int>(axis.Fraction(value) * span + 0.5);
}

namespace {

class PlotPainter {
 public:
  explicit PlotPainter(TBitmap& bitmap) : bitmap_(bitmap) {}

  void Fill(TColor color) {
    const std::uint32_t pixel = PixelOf(color);
    for (int y = 0; y < bitmap_.Height(); ++y) {
      std::uint32_t* line = bitmap_.ScanLine(y);
      std::fill(line, line + bitmap_.Width(), pixel);
    }
  }

  void Set(int x, int y, std::uint32_t pixel) {
    if (x >= 0 && y >= 0 && x < bitmap_.Width() && y < bitmap_.Height()) {
      bitmap_.ScanLine(y)[x] = pixel;
    }
  }

  void Column(int x, int top, int bottom, std::uint32_t pixel) {
    for (int y = std::min(top, bottom); y <= std::max(top, bottom); ++y) Set(x, y, pixel);
  }

  void Row(int y, int left, int right, std::uint32_t pixel) {
    for (int x = std::min(left, right); x <= std::max(left, right); ++x) Set(x, y, pixel);
  }

  // A line from one point to the other, both ends included, eight-connected.
  void Line(int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
      Set(x0, y0, pixel);
      if (x0 == x1 && y0 == y1) return;
      const int doubled = 2 * error;
      if (doubled >= dy) {
        error += dy;
        x0 += sx;
      }
      if (doubled <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }

 private:
  TBitmap& bitmap_;
};

// What the points in one pixel column hold of one count: the first and the last value, the
// lowest and the highest. The axis keeps the order of values, so that is all the column needs
// to be drawn, and a value becomes a pixel row once a column rather than once a point (a
// logarithm for each of 65 536 points would take a good share of a frame).
struct Span {
  explicit Span(std::int32_t value) : first(value), last(value), lowest(value), highest(value) {}
  void Add(std::int32_t value) {
    last = value;
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }

  std::int32_t first;
  std::int32_t last;
  std::int32_t lowest;
  std::int32_t highest;
};

struct ColumnSpans {
  int x;
  Span live;
  Span changed;
};

// The columns that hold points, left to right, in one pass over the points: the loop that
// a full series (65 536 points) goes through at every frame of a run.
std::vector<ColumnSpans> Columns(const PlotData& data, const PlotAxis& generations, int width) {
  std::vector<ColumnSpans> columns;
  columns.reserve(static_cast<std::size_t>(std::max(width, 1)));
  // PlotX's arithmetic, step by step, without a call for each point.
  const double lowest = static_cast<double>(generations.Lowest());
  const double range = static_cast<double>(generations.Highest()) - lowest;
  const int span = std::max(width - 1, 0);
  const auto column = [&](std::int64_t generation) {
    if (generations.logarithmic || range <= 0) return PlotX(width, generations, generation);
    const double g = static_cast<double>(std::max<std::int64_t>(generation, 0));
    return static_cast<int>(std::clamp((g - lowest) / range, 0.0, 1.0) * span + 0.5);
  };
  ForEachPoint(data, [&](const GenerationCounts& point) {
    const int x = column(point.generation);
    if (!columns.empty() && columns.back().x == x) {
      columns.back().live.Add(point.live);
      columns.back().changed.Add(point.changed);
    } else {
      columns.push_back({x, Span(point.live), Span(point.changed)});
    }
  });
  return columns;
}

// One count as a line: each pixel column spans what its points cover, and a line joins a
// column's last point to the next column's first.
void DrawLine(PlotPainter& painter, const std::vector<ColumnSpans>& columns,
              Span ColumnSpans::*count, const PlotAxis& axis, int height, TColor color) {
  const std::uint32_t pixel = PixelOf(color);
  for (std::size_t k = 0; k < columns.size(); ++k) {
    const int x = columns[k].x;
    const Span& here = columns[k].*count;
    painter.Column(x, PlotY(height, axis, here.highest), PlotY(height, axis, here.lowest), pixel);
    if (k > 0) {
      const Span& before = columns[k - 1].*count;
      painter.Line(columns[k - 1].x, PlotY(height, axis, before.last), x,
                   PlotY(height, axis, here.first), pixel);
    }
  }
}

}  // namespace

void PlotSeries(TBitmap& bitmap, const PlotData& data, const PlotAxes& axes) {
  const int width = bitmap.Width();
  const int height = bitmap.Height();
  PlotPainter painter(bitmap);
  painter.Fill(clWhite);
  const std::uint32_t grid = PixelOf(kPlotGridColor);
  for (const std::int64_t tick : axes.generations.ticks) {
    painter.Column(PlotX(width, axes.generations, tick), 0, height - 1, grid);
  }
  for (const std::int64_t tick : axes.cells.ticks) {
    painter.Row(PlotY(height, axes.cells, tick), 0, width - 1, grid);
  }
  const std::uint32_t frame = PixelOf(kPlotFrameColor);
  painter.Row(0, 0, width - 1, frame);
  painter.Row(height - 1, 0, width - 1, frame);
  painter.Column(0, 0, height - 1, frame);
  painter.Column(width - 1, 0, height - 1, frame);
  const std::vector<ColumnSpans> columns = Columns(data, axes.generations, width);
  DrawLine(painter, columns, &ColumnSpans::changed, axes.cells, height, kChangedLineColor);
  DrawLine(painter, columns, &ColumnSpans::live, axes.cells, height, kLiveLineColor);
  bitmap.Modified({0, 0, width, height});
}

PlotAxes PlotSeries(TBitmap& bitmap, const PlotData& data, bool logarithmic) {
  PlotAxes axes = AxesFor(data, logarithmic);
  PlotSeries(bitmap, data, axes);
  return axes;
}
