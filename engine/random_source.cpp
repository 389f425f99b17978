#include "random_source.h"

#include <chrono>

namespace tessivo {

void ClockSeededRandom::SeedFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  std::seed_seq seed{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
  generator_.seed(seed);
  percent_.reset();
}

int ClockSeededRandom::Draw() {
  return percent_(generator_);
}

}  // namespace tessivo
