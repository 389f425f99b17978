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
    : pacer_(IntervalOf(framesPerSecond), std::move(now)) {}
