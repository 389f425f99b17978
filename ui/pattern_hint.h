#pragma once

#include <string>

// The editor's tip for a pattern: its number, and which cells of the neighbourhood are live
// as the generation step reads them, in reading order. The nine squares show the same
// neighbourhood mirrored left to right, so the tip names the sides as the step sees them:
//   "Padrão 65 — vivas: acima à direita, abaixo à direita"
std::string PatternHint(int pattern);

// The tip's part after the number, which a screen reader gives as the cell's description:
//   "vivas: acima à direita, abaixo à direita", or "nenhuma viva"
std::string PatternNeighbourhood(int pattern);

// What the nine squares show for a pattern, for a screen reader: the squares are numbered 1
// to 9 in reading order, and square k is black when bit k − 1 is set:
//   "Quadrados do padrão 65 — pretos: 1, 7", "— todos brancos", "— todos pretos"
std::string SquaresName(int pattern);
