#include "fate_tracker.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "cell_field.h"

namespace tessivo {
namespace {

// A field of its own that runs a tracked run again, from a kept field, with nothing painted.
class Replay {
 public:
  Replay(const RuleTable& rule, int width, int height)
      : rule_(rule), width_(width), height_(height) {}

  void Load(const FieldBits& cells) {
    field_.ResetField(width_, height_);
    field_.AssignCells(cells);
    tally_.Read(field_);
  }

  void Advance(std::int64_t generations) {
    Counter counter{tally_};
    while (generations > 0) {
      const auto now = static_cast<std::int32_t>(std::min<std::int64_t>(generations, INT32_MAX));
      field_.RunGenerations(now, rule_, counter);
      generations -= now;
    }
    tally_.EndGeneration();
  }

  friend bool operator==(const Replay& a, const Replay& b) {
    return a.tally_.Hash() == b.tally_.Hash() && a.tally_.Bits() == b.tally_.Bits();
  }

 private:
  struct Counter final {
    FieldTally& tally;
    void PaintRow(int y, const std::uint8_t*, const std::uint64_t* changes, int blocks) {
      tally.AddRow(y, changes, blocks);
    }
    void PresentAndYield() {}
  };

  const RuleTable& rule_;
  int width_;
  int height_;
  CellField field_;
  FieldTally tally_;
};

}  // namespace

FateTracker::FateTracker(int checkpoints)
    : capacity_(static_cast<std::size_t>(std::max(checkpoints, 2) + 1) / 2 * 2) {}

void FateTracker::Start(const FieldBits& cells, std::uint64_t hash, std::int64_t generation,
                        const RuleStates& rule, int width, int height) {
  start_ = generation;
  rule_.AssignPatterns(rule, {});
  bornFromNothing_ = rule[0];
  width_ = width;
  height_ = height;
  fate_ = {};
  tortoise_ = cells;
  tortoiseHash_ = hash;
  tortoiseGeneration_ = generation;
  power_ = 1;
  distance_ = 0;
  checkpointCount_ = 0;
  stride_ = 1;
  AddCheckpoint(cells, 0);
}

void FateTracker::Step(const FieldTally& tally, std::int64_t generation, std::int64_t changed) {
  if (Known()) return;
  if (changed == 0) {
    fate_ = {tally.Live() == 0 ? FateKind::kExtinct : FateKind::kStable, generation - 1, 1};
    return;
  }
  if (tally.Live() == 0 && !bornFromNothing_) {
    fate_ = {FateKind::kExtinct, generation, 1};
    return;
  }
  ++distance_;
  if (tally.Hash() == tortoiseHash_ && tally.Bits() == tortoise_) {
    fate_ = {FateKind::kPeriodic, FirstGenerationOfCycle(distance_), distance_};
    return;
  }
  if (distance_ == power_) {
    tortoise_ = tally.Bits();
    tortoiseHash_ = tally.Hash();
    tortoiseGeneration_ = generation;
    power_ *= 2;
    distance_ = 0;
  }
  AddCheckpoint(tally.Bits(), generation - start_);
}

void FateTracker::AddCheckpoint(const FieldBits& cells, std::int64_t offset) {
  if (offset % stride_ != 0) return;
  if (checkpointCount_ == capacity_) {
    // Every other one goes, and the stride doubles.
    for (std::size_t i = 1; 2 * i < checkpointCount_; ++i) {
      std::swap(checkpoints_[i], checkpoints_[2 * i]);
    }
    checkpointCount_ /= 2;
    stride_ *= 2;
    if (offset % stride_ != 0) return;
  }
  if (checkpointCount_ == checkpoints_.size()) {
    checkpoints_.push_back(cells);
  } else {
    checkpoints_[checkpointCount_] = cells;
  }
  ++checkpointCount_;
}

std::int64_t FateTracker::FirstGenerationOfCycle(std::int64_t period) const {
  // The candidates, in order: the checkpoints before the tortoise, then the tortoise, from
  // which the field is known to repeat.
  const std::int64_t tortoiseOffset = tortoiseGeneration_ - start_;
  const auto before = static_cast<std::size_t>(std::min<std::int64_t>(
      static_cast<std::int64_t>(checkpointCount_), (tortoiseOffset + stride_ - 1) / stride_));
  const auto offset = [&](std::size_t i) {
    return i < before ? static_cast<std::int64_t>(i) * stride_ : tortoiseOffset;
  };
  const auto cells = [&](std::size_t i) -> const FieldBits& {
    return i < before ? checkpoints_[i] : tortoise_;
  };

  auto a = std::make_unique<Replay>(rule_, width_, height_);
  auto b = std::make_unique<Replay>(rule_, width_, height_);
  const auto startPair = [&](std::size_t i) {
    a->Load(cells(i));
    b->Load(cells(i));
    b->Advance(period);
  };
  // The first candidate from which the field repeats.
  std::size_t low = 0;
  std::size_t high = before;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    startPair(middle);
    if (*a == *b) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (low == 0) return start_;
  // The cycle starts after candidate low − 1 and at the latest at candidate low.
  startPair(low - 1);
  std::int64_t first = offset(low - 1);
  while (!(*a == *b)) {
    a->Advance(1);
    b->Advance(1);
    ++first;
  }
  return start_ + first;
}

}  // namespace tessivo
