#pragma once

#include "interval_pacer.h"

// Paces the repaints of a picture that changes faster than the screen can show it: a repaint
// is due once a frame of the screen has passed since the last one. What is drawn meanwhile
// waits and goes with the next repaint, so the picture reaches the screen at the screen's own
// rate instead of thousands of times a second, most of which no one could ever see.
class FramePacer {
 public:
  using Clock = IntervalPacer::Clock;
  using Now = IntervalPacer::Now;

  // `framesPerSecond` is the screen's refresh rate; `now` reads the clock, as a test may
  // read its own.
  explicit FramePacer(double framesPerSecond, Now now = &Clock::now);

  // Whether a repaint is due now: the first always is, and later ones a frame after the last.
  bool RepaintDue() const { return pacer_.Due(); }
  // A repaint was asked for now.
  void Repainted() { pacer_.Done(); }
  // The same at a time the caller read.
  bool RepaintDueAt(Clock::time_point now) const { return pacer_.DueAt(now); }
  void RepaintedAt(Clock::time_point now) { pacer_.DoneAt(now); }

  Clock::duration FrameInterval() const { return pacer_.Interval(); }

 private:
  IntervalPacer pacer_;
};
