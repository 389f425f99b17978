#include "interval_pacer.h"

#include <utility>

IntervalPacer::IntervalPacer(Clock::duration interval, Now now)
    : interval_(interval), now_(std::move(now)) {}
