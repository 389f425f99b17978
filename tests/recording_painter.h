#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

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

// Remembers every call, and can act at a yield as the window would (editing the rule).
class RecordingPainter final : public FieldPainter {
 public:
  void PaintCell(int x, int y, std::uint8_t state) override {
    events.push_back({PaintEvent::kPaint, x, y, state});
  }
  void PresentAndYield() override {
    events.push_back({PaintEvent::kYield});
    ++yields;
    if (onYield) onYield(yields);
  }

  std::vector<PaintEvent> Paints() const {
    std::vector<PaintEvent> paints;
    for (const auto& e : events)
      if (e.kind == PaintEvent::kPaint) paints.push_back(e);
    return paints;
  }

  std::vector<PaintEvent> events;
  int yields = 0;
  std::function<void(int yieldNumber)> onYield;
};

}  // namespace tessivo::testing
