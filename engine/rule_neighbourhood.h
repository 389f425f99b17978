#pragma once

#include <bit>

namespace tessivo {

// The neighbourhoods Golly's rules count on the square grid: Moore's eight neighbours, von
// Neumann's four orthogonal ones (suffix V), and the hexagonal six, which leave out the NE
// and SW corners (suffix H). Each rule of the smaller two is still one of our 512-pattern
// rules, blind to the cells left out.
enum class Neighbourhood { Moore, VonNeumann, Hexagonal };

namespace cell {
// Our pattern bits, named after the cell each stands for.
inline constexpr int kNE = 1, kN = 2, kNW = 4, kE = 8, kCentre = 16, kW = 32, kSE = 64, kS = 128,
                     kSW = 256;
inline constexpr int kNeighbours = 0x1FF & ~kCentre;
}  // namespace cell

// The neighbours the neighbourhood counts, as pattern bits (the centre is not among them).
constexpr int NeighbourMask(Neighbourhood neighbourhood) {
  switch (neighbourhood) {
    case Neighbourhood::VonNeumann:
      return cell::kN | cell::kE | cell::kS | cell::kW;
    case Neighbourhood::Hexagonal:
      return cell::kNeighbours & ~(cell::kNE | cell::kSW);
    case Neighbourhood::Moore:
      break;
  }
  return cell::kNeighbours;
}

constexpr int NeighbourCount(Neighbourhood neighbourhood) {
  return std::popcount(static_cast<unsigned>(NeighbourMask(neighbourhood)));
}

// Golly's MAP string for the neighbourhood holds one bit for each arrangement of its cells,
// centre included: 512, 32 or 128 bits, in 86, 6 or 22 base64 characters.
constexpr int MapEntries(Neighbourhood neighbourhood) {
  return 1 << (NeighbourCount(neighbourhood) + 1);
}
constexpr int MapCharacters(Neighbourhood neighbourhood) {
  return (MapEntries(neighbourhood) + 5) / 6;
}

// The entry of that MAP string a pattern reads: the neighbourhood's cells, centre included, as
// bits from the most significant down, in the order Golly 3.3's QuickLife reads them (checked
// with bgolly). Moore's and von Neumann's go row by row from the top, each row from the left;
// the hexagonal one goes from the bottom row up (S SE, W C E, NW N).
constexpr int MapEntry(int pattern, Neighbourhood neighbourhood) {
  using namespace cell;
  constexpr int kMoore[] = {kNW, kN, kNE, kW, kCentre, kE, kSW, kS, kSE};
  constexpr int kVonNeumann[] = {kN, kW, kCentre, kE, kS};
  constexpr int kHexagonal[] = {kS, kSE, kW, kCentre, kE, kNW, kN};
  const auto entry = [pattern](const auto& cells) {
    int bits = 0;
    for (const int c : cells) bits = (bits << 1) | ((pattern & c) ? 1 : 0);
    return bits;
  };
  switch (neighbourhood) {
    case Neighbourhood::VonNeumann:
      return entry(kVonNeumann);
    case Neighbourhood::Hexagonal:
      return entry(kHexagonal);
    case Neighbourhood::Moore:
      break;
  }
  return entry(kMoore);
}

// The same for Golly 3.3's Generations, which reads the hexagonal string from the top row
// down (NW N, W C E, S SE) like the others.
constexpr int GenerationsMapEntry(int pattern, Neighbourhood neighbourhood) {
  if (neighbourhood != Neighbourhood::Hexagonal) return MapEntry(pattern, neighbourhood);
  const int bottomUp = MapEntry(pattern, neighbourhood);
  // Bottom-up bits: S SE | W C E | NW N; top-down: NW N | W C E | S SE.
  return ((bottomUp & 3) << 5) | (bottomUp & 0x1C) | (bottomUp >> 5);
}

}  // namespace tessivo
