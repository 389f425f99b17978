#include "frame_pacer.h"

#include <utility>

namespace {

// A rate no screen has, NaN included, counts as the common 60 Hz.
FramePacer::Clock::duration IntervalOf(double framesPerSecond) {
  const double rate = framesPerSecond >= 1.0 && framesPerSecond <= 1000.0 ? framesPerSecond : 60.0;
  return std::chrono::duration_cast<FramePacer::Clock::duration>(
      std::chrono::duration<double>(1.0 / rate));
}

}  // namespace

FramePacer::FramePacer(double framesPerSecond, Now now)
    : interval_(IntervalOf(framesPerSecond)), now_(std::move(now)) {}

bool FramePacer::RepaintDue() const {
  return !repainted_ || now_() - lastRepaint_ >= interval_;
}

void FramePacer::Repainted() {
  repainted_ = true;
  lastRepaint_ = now_();
}
