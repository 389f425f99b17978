/*
 * Puts a pattern number into words, in two views of the same nine bits. PatternNeighbourhood names
 * the live cells through a table of bits and places, and PatternHint puts the number before it.
 * SquaresName numbers the squares straight from the bits. Bits above the ninth are ignored in
 * both.
 */
#include "pattern_hint.h"

#include <array>

namespace {

struct Neighbour {
  int bit;
  const char* name;
};

// The neighbourhood in reading order, each cell with the bit the step gives it.
constexpr std::array<Neighbour, 9> kNeighbours = {{{2, "acima à esquerda"},
                                                   {1, "acima"},
                                                   {0, "acima à direita"},
                                                   {5, "à esquerda"},
                                                   {4, "a própria célula"},
                                                   {3, "à direita"},
                                                   {8, "abaixo à esquerda"},
                                                   {7, "abaixo"},
                                                   {6, "abaixo à direita"}}};

}  // namespace

std::string PatternHint(int pattern) {
  return "Padrão " + std::to_string(pattern) + " — " + PatternNeighbourhood(pattern);
}

std::string PatternNeighbourhood(int pattern) {
  std::string live;
  // Table order, not bit order, decides the wording: pattern 6 has bits 1 and 2 set and gives
  // "vivas: acima à esquerda, acima".
  for (const Neighbour& neighbour : kNeighbours) {
    if (((pattern >> neighbour.bit) & 1) == 0) continue;
    if (!live.empty()) live += ", ";
    live += neighbour.name;
  }
  return live.empty() ? "nenhuma viva" : "vivas: " + live;
}

std::string SquaresName(int pattern) {
  constexpr int kSquares = 9;
  std::string black;
  int count = 0;
  for (int bit = 0; bit < kSquares; ++bit) {
    if (((pattern >> bit) & 1) == 0) continue;
    if (count++ > 0) black += ", ";
    // Squares count from 1 and bits from 0: 65 is 64 + 1, so bits 0 and 6 give "1, 7".
    black += std::to_string(bit + 1);
  }
  std::string name = "Quadrados do padrão " + std::to_string(pattern) + " — ";
  // With no bit set (0) or all nine (511), a short phrase replaces the list.
  if (count == 0) return name + "todos brancos";
  if (count == kSquares) return name + "todos pretos";
  return name + "pretos: " + black;
}
