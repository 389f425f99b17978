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

  bool Due() const { return DueAt(now_()); }
  // It was done now.
  void Done() { DoneAt(now_()); }

  // The same at a time read from ReadClock(), for a caller that paces several things by one
  // reading of the clock.
  Clock::time_point ReadClock() const { return now_(); }
  bool DueAt(Clock::time_point now) const { return !done_ || now - last_ >= interval_; }
  void DoneAt(Clock::time_point now) {
    done_ = true;
    last_ = now;
  }

  Clock::duration Interval() const { return interval_; }

 private:
  Clock::duration interval_;
  Now now_;
  bool done_ = false;
  Clock::time_point last_{};
};
