#pragma once

#include <cstdint>
#include <span>

#include "rule_table.h"

namespace tessivo {

// The 3 × 3 neighbourhood turned and mirrored as a picture: the rule editor can lock a rule
// so that a pattern and its turned (and mirrored) copies always have the same next state.
enum class Symmetry {
  None,                     // every pattern on its own: 512 orbits
  Rotations,                // quarter turns: 140 orbits
  RotationsAndReflections,  // quarter turns and mirror images: 102 orbits
};

// The pattern turned a quarter clockwise, and mirrored left to right, as the field shows it
// (our bits: NE 1, N 2, NW 4, E 8, C 16, W 32, SE 64, S 128, SW 256).
constexpr int RotatedClockwise(int pattern) {
  // Bit i of the turned pattern comes from bit kFrom[i]: NE from NW, N from W, NW from SW …
  constexpr int kFrom[9] = {2, 5, 8, 1, 4, 7, 0, 3, 6};
  int turned = 0;
  for (int bit = 0; bit < 9; ++bit) turned |= ((pattern >> kFrom[bit]) & 1) << bit;
  return turned;
}
constexpr int Mirrored(int pattern) {
  // Each row's three bits reversed: NE <-> NW, E <-> W, SE <-> SW.
  int mirrored = 0;
  for (int row = 0; row < 3; ++row) {
    const int bits = (pattern >> (3 * row)) & 7;
    mirrored |= (((bits & 1) << 2) | (bits & 2) | ((bits >> 2) & 1)) << (3 * row);
  }
  return mirrored;
}

// The orbits of the 512 patterns under a symmetry's group: numbered from 0 in the order of
// their smallest pattern, which is the orbit's representative. Precomputed tables: cheap
// enough for every pointer move.
int OrbitCount(Symmetry symmetry);
int OrbitOf(int pattern, Symmetry symmetry);
// The patterns of an orbit, smallest (the representative) first, in increasing order.
std::span<const std::uint16_t> OrbitPatterns(int orbit, Symmetry symmetry);

// Whether every orbit's patterns have the same next state.
bool IsSymmetric(const RuleStates& rule, Symmetry symmetry);

// Each orbit takes the state most of its patterns have; a tie gives dead.
RuleStates Symmetrized(const RuleStates& rule, Symmetry symmetry);

// Each orbit takes the state of its representative. A rule drawn at random pattern by pattern
// and spread this way gives each orbit exactly the chance a single pattern had.
RuleStates SpreadFromRepresentatives(const RuleStates& rule, Symmetry symmetry);

// The rule with k distinct orbits, drawn at random, flipped: every pattern of a drawn orbit
// changes state, so a symmetric rule stays symmetric. k is clamped to 0 … OrbitCount.
// `randomState` is a SplitMix64 state, advanced here: the same state gives the same orbits on
// every platform.
RuleStates Mutated(const RuleStates& rule, Symmetry symmetry, int k, std::uint64_t& randomState);

// The next number of a SplitMix64 sequence, and one from 0 to bound − 1 (bound > 0) without
// bias; a fixed algorithm, so that a seed repeats the same draws everywhere.
std::uint64_t NextSplitMix64(std::uint64_t& state);
std::uint64_t SplitMix64Below(std::uint64_t bound, std::uint64_t& state);

}  // namespace tessivo
