#pragma once

#include <string>

// The editor's tip for a pattern: its number, and which cells of the neighbourhood are live
// as the generation step reads them, in reading order. The nine squares show the same
// neighbourhood mirrored left to right, so the tip names the sides as the step sees them:
//   "Padrão 65 — vivas: acima à direita, abaixo à direita"
std::string PatternHint(int pattern);
