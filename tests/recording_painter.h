#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <vector>

#include "changed_pixels.h"
#include "field_painter.h"

namespace tessivo::testing {

// One call the engine made on its painter.
struct PaintEvent {
  enum Kind : std::uint8_t { kPaint, kYield } kind;
  int x = 0;
  int y = 0;
  std::uint8_t state = 0;

  friend bool operator==(const PaintEvent&, const PaintEvent&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PaintEvent& e) {
    if (e.kind == kYield) return out << "yield";
    return out << "paint(" << e.x << "," << e.y << "," << int{e.state} << ")";
  }
};

// A picture of the field's own size, W × H pixels one row after the other and nothing
// around them (as the window's), for the painters below to paint the changes into.
struct TestDisplay {
  static constexpr std::uint32_t kDead = 0xFFFFFFFFu;   // white
  static constexpr std::uint32_t kLive = 0xFF000000u;   // black
  static constexpr std::uint32_t kOther = 0xFF00FF00u;  // neither: never painted by a run

  TestDisplay(int width, int height)
      : width(width), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  // What something else left on the display before a run: each pixel white, black or of
  // the third colour, at random.
  void Scribble(std::uint32_t seed) {
    std::mt19937 random(seed);
    constexpr std::uint32_t kColours[] = {kDead, kLive, kOther};
    for (std::uint32_t& pixel : pixels) pixel = kColours[random() % 3];
  }

  std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }
  std::uint32_t Pixel(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }

  int width;
  std::vector<std::uint32_t> pixels;
};

// Remembers every call, and can act at a yield as the window would (editing the rule). With
// a display, also paints every change into it, pixel by pixel.
class RecordingPainter final : public FieldPainter {
 public:
  void PaintCell(int x, int y, std::uint8_t state) override {
    events.push_back({PaintEvent::kPaint, x, y, state});
    if (changedRows.empty() || y != lastRow_ || generation != lastGeneration_) {
      changedRows.push_back(y);
      lastRow_ = y;
      lastGeneration_ = generation;
    }
    if (display != nullptr) {
      display->Row(y)[x] = state != 0 ? TestDisplay::kLive : TestDisplay::kDead;
    }
  }
  void PresentAndYield() override {
    events.push_back({PaintEvent::kYield});
    ++yields;
    if (onYield) onYield(yields);
  }
  bool StopRequested() const { return stop; }

  std::vector<PaintEvent> Paints() const {
    std::vector<PaintEvent> paints;
    for (const auto& e : events)
      if (e.kind == PaintEvent::kPaint) paints.push_back(e);
    return paints;
  }

  std::vector<PaintEvent> events;
  int yields = 0;
  std::function<void(int yieldNumber)> onYield;
  // Set (at a yield, say) to end the run after the generation being computed.
  bool stop = false;
  TestDisplay* display = nullptr;
  // The rows in which cells changed, once for each generation and row, provided whoever
  // runs the generations one at a time counts them here.
  std::vector<int> changedRows;
  int generation = 0;

 private:
  int lastRow_ = 0;
  int lastGeneration_ = 0;
};

// A row painter (no PaintCell): records each row's changes as the cell painter's calls they
// stand for, in the same order, so that the two records compare call for call. With a
// display and a pixel writer, also paints each row's changes into the display through the
// writer, as the window's painter does.
class RowRecordingPainter final {
 public:
  void PaintRow(int y, const std::uint8_t* states, const std::uint64_t* changes, int blocks) {
    changedRows.push_back(y);
    bool any = false;
    for (int k = 0; k < blocks; ++k) {
      for (std::uint64_t changed = changes[k]; changed != 0; changed &= changed - 1) {
        const int x = 1 + 64 * k + std::countr_zero(changed);
        events.push_back({PaintEvent::kPaint, x, y, states[x]});
        any = true;
      }
    }
    if (!any) ++rowsWithoutChanges;
    if (display != nullptr && writer != nullptr) {
      writer(display->Row(y), states, changes, blocks, TestDisplay::kDead, TestDisplay::kLive);
    }
  }
  void PresentAndYield() {
    events.push_back({PaintEvent::kYield});
    ++yields;
    if (onYield) onYield(yields);
  }

  std::vector<PaintEvent> events;
  int yields = 0;
  // The row of every PaintRow call, and how many of them brought no change.
  std::vector<int> changedRows;
  int rowsWithoutChanges = 0;
  std::function<void(int yieldNumber)> onYield;
  TestDisplay* display = nullptr;
  ChangedPixelWriter writer = nullptr;
};

}  // namespace tessivo::testing
