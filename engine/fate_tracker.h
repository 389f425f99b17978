#pragma once

// Finds the fate of a run (see fate.h) as it goes, in memory that does not grow with the run.
//
// Still lifes and extinction come for free: a generation that changes no cell means the
// field equals the one before, so the field is stable since that one, which is the first such
// (its own generation did change cells); and a field left with no live cell under a rule that
// gives no birth in an empty neighbourhood stays empty, extinct from that generation on.
//
// Longer periods come from Brent's cycle finding. One earlier field is kept, the "tortoise",
// moved to the current generation whenever the distance to it reaches a power of two; each
// generation is compared with it, by a hash of the field (FieldTally) and, when the hashes
// agree, cell for cell. The first equal pair is λ generations apart, λ the smallest period,
// once the tortoise has passed the start of the cycle and the distances have grown past λ:
// at the latest about 2 · max(G, λ) + λ generations after the start.
//
// That does not tell G, the first generation of the cycle. Keeping every generation would
// cost memory without bound, so the tracker keeps a few checkpoints: the field at every s-th
// generation from the start, at most `checkpoints` of them, s doubling (and every other
// checkpoint dropped) when they are full. Once λ is known, the field is periodic from a
// checkpoint exactly when that checkpoint equals the field λ generations after it, which a
// replay of λ generations from it shows; as that holds from G on and nowhere before, a binary
// search over the checkpoints finds the two between which G lies, and a replay of both ends
// of the window in step, λ apart, finds the first generation where they agree. The replays
// run on fields of their own with nothing painted, when the period is found: they cost about
// (log₂ checkpoints + 1) · λ + 2 · s generations, s being at most the run's length divided by
// half the checkpoints, so finding G costs a fraction of the run that found λ. The replays
// need the rule, which is why a change of the rule starts the tracking again.
//
// Memory: the tortoise and the checkpoints, one FieldBits (31.6 KB) each, plus two fields of
// about 0.6 MB while G is being found; 32 checkpoints hold about 1.1 MB in all.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fate.h"
#include "field_bits.h"
#include "field_tally.h"
#include "rule_table.h"

namespace tessivo {

class FateTracker {
 public:
  static constexpr int kDefaultCheckpoints = 32;

  // `checkpoints` (at least 2, made even) bounds the fields kept besides the tortoise.
  explicit FateTracker(int checkpoints = kDefaultCheckpoints);

  // Starts watching a run from generation `generation`, whose cells (x 1 to width − 1, y 1 to
  // height − 1) are `cells` with hash `hash` (FieldTally::HashOf), under `rule` from then on.
  void Start(const FieldBits& cells, std::uint64_t hash, std::int64_t generation,
             const RuleStates& rule, int width, int height);

  // Generation `generation` (the one after the last) is whole: `tally` holds its field, with
  // the hash kept, and it changed `changed` cells. Does nothing once the fate is known.
  void Step(const FieldTally& tally, std::int64_t generation, std::int64_t changed);

  const Fate& Current() const { return fate_; }
  bool Known() const { return fate_.kind != FateKind::kNoRepetitionYet; }

  // The fields kept now, tortoise included: never more than checkpoints + 1.
  std::size_t FieldsKept() const { return 1 + checkpointCount_; }

 private:
  void AddCheckpoint(const FieldBits& cells, std::int64_t offset);
  // The first generation from which the field repeats every `period` generations, knowing
  // that it does from the tortoise's generation on.
  std::int64_t FirstGenerationOfCycle(std::int64_t period) const;

  std::size_t capacity_;
  // checkpoints_[i] is the field at start_ + i · stride_, for i below checkpointCount_; the
  // slots beyond are kept allocated for reuse.
  std::vector<FieldBits> checkpoints_;
  std::size_t checkpointCount_ = 0;
  std::int64_t stride_ = 1;

  FieldBits tortoise_;
  std::uint64_t tortoiseHash_ = 0;
  std::int64_t tortoiseGeneration_ = 0;
  std::int64_t power_ = 1;
  std::int64_t distance_ = 0;

  std::int64_t start_ = 0;
  RuleTable rule_;
  bool bornFromNothing_ = false;
  int width_ = 0;
  int height_ = 0;
  Fate fate_;
};

}  // namespace tessivo
