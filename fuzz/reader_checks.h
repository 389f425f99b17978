#pragma once

// What every reader owes any bytes: a result, or an error fit to show.

#include <cstdlib>
#include <string_view>

#include "pattern_cells.h"
#include "result.h"
#include "text_quote.h"

namespace tessivo::fuzzing {

inline bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

template <class T>
void CheckError(const Result<T>& read) {
  if (!read.Ok() && (read.Error().empty() || !IsUtf8(read.Error()))) std::abort();
}

// Cells read within the limits: inside their box, which they touch on every side, each once,
// row by row.
inline void CheckCells(const Result<PatternCells>& read, PatternLimits limits) {
  CheckError(read);
  if (!read.Ok()) return;
  const PatternCells& cells = read.Value();
  if (cells.width > limits.width || cells.height > limits.height) std::abort();
  if (cells.cells.empty() != (cells.width == 0 && cells.height == 0)) std::abort();
  bool left = false, top = false, right = false, bottom = false;
  for (std::size_t i = 0; i < cells.cells.size(); ++i) {
    const CellPosition& cell = cells.cells[i];
    if (cell.x < 0 || cell.y < 0 || cell.x >= cells.width || cell.y >= cells.height) std::abort();
    if (i > 0) {
      const CellPosition& before = cells.cells[i - 1];
      if (before.y > cell.y || (before.y == cell.y && before.x >= cell.x)) std::abort();
    }
    left = left || cell.x == 0;
    top = top || cell.y == 0;
    right = right || cell.x == cells.width - 1;
    bottom = bottom || cell.y == cells.height - 1;
  }
  if (!cells.cells.empty() && !(left && top && right && bottom)) std::abort();
}

}  // namespace tessivo::fuzzing
