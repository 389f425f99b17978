#include "interval_pacer.h"

#include <utility>

IntervalPacer::IntervalPacer(Clock::duration interval, Now now)
    : interval_(interval), now_(std::move(now)) {}

bool IntervalPacer::Due() const {
  return !done_ || now_() - last_ >= interval_;
}

void IntervalPacer::Done() {
  done_ = true;
  last_ = now_();
}
