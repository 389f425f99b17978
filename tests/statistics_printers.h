#pragma once

// How the tests show the statistics' values when they differ.

#include <ostream>

#include "fate.h"
#include "stats_series.h"

namespace tessivo {

inline void PrintTo(const Fate& fate, std::ostream* out) {
  *out << FateText(fate);
}

inline void PrintTo(const GenerationCounts& counts, std::ostream* out) {
  *out << "{generation " << counts.generation << ", " << counts.live << " live, " << counts.changed
       << " changed}";
}

}  // namespace tessivo
