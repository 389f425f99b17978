#include "symmetry.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tessivo {
namespace {

constexpr int kPatterns = RuleTable::kPatterns;

struct OrbitTable {
  int count = 0;
  std::array<std::uint16_t, kPatterns> orbitOf{};
  // The patterns of orbit o are patterns[first[o]] … patterns[first[o + 1] − 1], in order.
  std::array<std::uint16_t, kPatterns + 1> first{};
  std::array<std::uint16_t, kPatterns> patterns{};
};

constexpr OrbitTable MakeOrbits(Symmetry symmetry) {
  OrbitTable table;
  std::array<bool, kPatterns> placed{};
  for (int p = 0; p < kPatterns; ++p) {
    if (placed[static_cast<std::size_t>(p)]) continue;
    const auto orbit = static_cast<std::uint16_t>(table.count++);
    // The images of p: its four turns, and their mirror images when those count.
    int turned = p;
    for (int turn = 0; turn < 4; ++turn) {
      const int images[2] = {turned, Mirrored(turned)};
      const int imageCount = symmetry == Symmetry::RotationsAndReflections ? 2 : 1;
      for (int i = 0; i < imageCount; ++i) {
        const auto at = static_cast<std::size_t>(images[i]);
        placed[at] = true;
        table.orbitOf[at] = orbit;
      }
      if (symmetry == Symmetry::None) break;
      turned = RotatedClockwise(turned);
    }
  }
  // Counting sort by orbit; increasing pattern order within each.
  std::array<int, kPatterns + 1> sizes{};
  for (int p = 0; p < kPatterns; ++p) ++sizes[table.orbitOf[static_cast<std::size_t>(p)] + 1u];
  for (int o = 0; o < table.count; ++o)
    table.first[static_cast<std::size_t>(o) + 1] = static_cast<std::uint16_t>(
        table.first[static_cast<std::size_t>(o)] + sizes[static_cast<std::size_t>(o) + 1]);
  std::array<int, kPatterns> next{};
  for (int o = 0; o < table.count; ++o)
    next[static_cast<std::size_t>(o)] = table.first[static_cast<std::size_t>(o)];
  for (int p = 0; p < kPatterns; ++p) {
    const std::size_t orbit = table.orbitOf[static_cast<std::size_t>(p)];
    table.patterns[static_cast<std::size_t>(next[orbit]++)] = static_cast<std::uint16_t>(p);
  }
  return table;
}

constexpr OrbitTable kNoSymmetry = MakeOrbits(Symmetry::None);
constexpr OrbitTable kRotations = MakeOrbits(Symmetry::Rotations);
constexpr OrbitTable kRotationsAndReflections = MakeOrbits(Symmetry::RotationsAndReflections);

static_assert(kNoSymmetry.count == 512);
static_assert(kRotations.count == 140);
static_assert(kRotationsAndReflections.count == 102);

const OrbitTable& Orbits(Symmetry symmetry) {
  switch (symmetry) {
    case Symmetry::Rotations:
      return kRotations;
    case Symmetry::RotationsAndReflections:
      return kRotationsAndReflections;
    case Symmetry::None:
      break;
  }
  return kNoSymmetry;
}

// How many of the orbit's patterns are live in the rule.
int LiveIn(const RuleStates& rule, std::span<const std::uint16_t> orbit) {
  return static_cast<int>(
      std::count_if(orbit.begin(), orbit.end(), [&](std::uint16_t p) { return rule[p]; }));
}

}  // namespace

int OrbitCount(Symmetry symmetry) {
  return Orbits(symmetry).count;
}

int OrbitOf(int pattern, Symmetry symmetry) {
  return Orbits(symmetry).orbitOf[static_cast<std::size_t>(pattern)];
}

std::span<const std::uint16_t> OrbitPatterns(int orbit, Symmetry symmetry) {
  const OrbitTable& table = Orbits(symmetry);
  const std::size_t first = table.first[static_cast<std::size_t>(orbit)];
  const std::size_t end = table.first[static_cast<std::size_t>(orbit) + 1];
  return std::span<const std::uint16_t>(table.patterns).subspan(first, end - first);
}

bool IsSymmetric(const RuleStates& rule, Symmetry symmetry) {
  const OrbitTable& table = Orbits(symmetry);
  for (int p = 0; p < kPatterns; ++p) {
    const std::size_t representative =
        table.patterns[table.first[table.orbitOf[static_cast<std::size_t>(p)]]];
    if (rule[static_cast<std::size_t>(p)] != rule[representative]) return false;
  }
  return true;
}

RuleStates Symmetrized(const RuleStates& rule, Symmetry symmetry) {
  RuleStates result;
  for (int o = 0; o < OrbitCount(symmetry); ++o) {
    const std::span<const std::uint16_t> orbit = OrbitPatterns(o, symmetry);
    const bool live = 2 * LiveIn(rule, orbit) > static_cast<int>(orbit.size());
    for (const std::uint16_t p : orbit) result[p] = live;
  }
  return result;
}

RuleStates SpreadFromRepresentatives(const RuleStates& rule, Symmetry symmetry) {
  RuleStates result;
  for (int o = 0; o < OrbitCount(symmetry); ++o) {
    const std::span<const std::uint16_t> orbit = OrbitPatterns(o, symmetry);
    const bool live = rule[orbit.front()];
    for (const std::uint16_t p : orbit) result[p] = live;
  }
  return result;
}

RuleStates Mutated(const RuleStates& rule, Symmetry symmetry, int k, std::uint64_t& randomState) {
  const int count = OrbitCount(symmetry);
  k = std::clamp(k, 0, count);
  // The first k places of a Fisher–Yates shuffle: k distinct orbits, each equally likely.
  std::array<std::uint16_t, kPatterns> orbits{};
  for (int o = 0; o < count; ++o)
    orbits[static_cast<std::size_t>(o)] = static_cast<std::uint16_t>(o);
  RuleStates result = rule;
  for (int i = 0; i < k; ++i) {
    const auto remaining = static_cast<std::uint64_t>(count - i);
    const std::size_t drawn = static_cast<std::size_t>(i) +
                              static_cast<std::size_t>(SplitMix64Below(remaining, randomState));
    std::swap(orbits[static_cast<std::size_t>(i)], orbits[drawn]);
    for (const std::uint16_t p : OrbitPatterns(orbits[static_cast<std::size_t>(i)], symmetry))
      result.flip(p);
  }
  return result;
}

std::uint64_t NextSplitMix64(std::uint64_t& state) {
  state += 0x9E3779B97F4A7C15u;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

std::uint64_t SplitMix64Below(std::uint64_t bound, std::uint64_t& state) {
  // Draws below the largest multiple of bound that fits are spread evenly; the rest are
  // drawn again.
  const std::uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
  for (;;) {
    const std::uint64_t draw = NextSplitMix64(state);
    if (draw >= rejected) return draw % bound;
  }
}

}  // namespace tessivo
