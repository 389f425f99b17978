#pragma once

#include <chrono>
#include <functional>

// Spaces out something that is asked for far more often than it is worth doing: it is due the
// first time, and then again once `interval` has passed since it was last done. The clock is
// given, so that a test can run its own.
class IntervalPacer {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  explicit IntervalPacer(Clock::duration interval, Now now = &Clock::now);

  bool Due() const;
  // It was done now.
  void Done();

  Clock::duration Interval() const { return interval_; }

 private:
  Clock::duration interval_;
  Now now_;
  bool done_ = false;
  Clock::time_point last_{};
};
