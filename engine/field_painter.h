#pragma once

#include <cstdint>

namespace tessivo {

// The display as the engine sees it.
class FieldPainter {
 public:
  virtual ~FieldPainter() = default;

  // Cell (x, y) has just changed to `state` (1 live, shown black; 0 dead, shown white).
  virtual void PaintCell(int x, int y, std::uint8_t state) = 0;

  // Lets the window catch up: bring what was painted to the screen and handle the input
  // that is waiting, which may change the rule.
  virtual void PresentAndYield() = 0;
};

}  // namespace tessivo
