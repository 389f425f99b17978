#pragma once

#include "rle_writer.h"

class TBitmap;

// The field as the display shows it: a black pixel is a live cell. The display must outlive
// what this returns.
tessivo::LiveCells LiveCellsShownBy(const TBitmap& display);
