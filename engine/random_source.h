#pragma once

#include <random>

namespace tessivo {

// Where the random rule gets its numbers: uniform integers 0 to 99, one per draw.
// The program uses one clock-seeded source for its whole life; tests script their own.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual int Draw() = 0;
};

// The program's source: seeded once from the time of day, so that every start of the
// program fills the rule differently.
class ClockSeededRandom final : public RandomSource {
 public:
  void SeedFromClock();
  int Draw() override;

 private:
  std::mt19937 generator_;
  std::uniform_int_distribution<int> percent_{0, 99};
};

}  // namespace tessivo
