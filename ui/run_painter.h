#pragma once

#include <cstdint>
#include <functional>

#include "display_painter.h"

// What the window's run paints with: the field display, and at the end of each generation
// the window's turn to pace the run, hold it while it is paused and show it whole. The call
// at a generation's end is one indirect call per generation, nothing beside the rows' work.
class RunPainter {
 public:
  RunPainter(DisplayPainter& display, std::function<void()> generationDone)
      : display_(display), generationDone_(std::move(generationDone)) {}

  void PaintRow(int y, const std::uint8_t* states, const std::uint64_t* changes, int blocks) {
    display_.PaintRow(y, states, changes, blocks);
  }
  void PaintCell(int x, int y, std::uint8_t state) { display_.PaintCell(x, y, state); }
  void PresentAndYield() { display_.PresentAndYield(); }
  bool StopRequested() const { return display_.StopRequested(); }
  void GenerationDone() { generationDone_(); }

 private:
  DisplayPainter& display_;
  std::function<void()> generationDone_;
};
