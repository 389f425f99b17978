#pragma once

#include <bit>

#include "rule_text.h"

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

// The entry of that MAP string a pattern reads: the neighbourhood's cells, centre included, in
// Golly's order (NW first, SE last, with the rows above and below as GollyNeighbourhood swaps
// them) as bits from the most significant down.
constexpr int MapEntry(int pattern, Neighbourhood neighbourhood) {
  const int golly = GollyNeighbourhood(pattern);
  const int gollyMask = GollyNeighbourhood(NeighbourMask(neighbourhood) | cell::kCentre);
  int entry = 0;
  for (int bit = 8; bit >= 0; --bit)
    if ((gollyMask >> bit) & 1) entry = (entry << 1) | ((golly >> bit) & 1);
  return entry;
}

}  // namespace tessivo
