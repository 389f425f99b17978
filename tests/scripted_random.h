#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "random_source.h"

namespace tessivo::testing {

// Hands out the numbers of its script in order, then repeats `fill` for ever.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> script, int fill = 99)
      : script_(std::move(script)), fill_(fill) {}

  int Draw() override {
    ++draws;
    return next_ < script_.size() ? script_[next_++] : fill_;
  }

  std::size_t draws = 0;

 private:
  std::vector<int> script_;
  std::size_t next_ = 0;
  int fill_;
};

}  // namespace tessivo::testing
