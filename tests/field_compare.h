#pragma once

// Holds the engine's field to the literal step's, cell for cell.

#include <gtest/gtest.h>

#include "cell_field.h"
#include "literal_engine.h"

namespace tessivo::testing {

// Both grids, frame included (the destination holds the generation before the current one in
// both); the first cell that differs is named.
inline ::testing::AssertionResult SameFields(const CellField& engine, const LiteralField& literal) {
  if (engine.SourceIndex() != literal.SourceIndex()) {
    return ::testing::AssertionFailure()
           << "the source is grid " << engine.SourceIndex() << ", not " << literal.SourceIndex();
  }
  for (int g = 0; g < 2; ++g) {
    const CellGrid& grid = engine.Grid(g);
    for (int y = 0; y < CellGrid::kRows; ++y) {
      for (int x = 0; x < CellGrid::kColumns; ++x) {
        if (grid.Cell(x, y) != literal.Cell(g, x, y)) {
          return ::testing::AssertionFailure()
                 << "grid " << g << " cell (" << x << ", " << y << ") is " << int{grid.Cell(x, y)}
                 << ", not " << int{literal.Cell(g, x, y)};
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tessivo::testing
