#pragma once

// Writes a row's changed cells into one row of a 32-bit picture: the pixel writer a row
// painter calls from PaintRow (see RowPainter in cell_field.h), the portable one, and what
// the vector writers (changed_pixels_x86.h) share. instruction_sets.h says which writer a run
// uses: the one of the row kernel's instruction set.

#include <bit>
#include <cstdint>

namespace tessivo {

// Writes pixel x of `pixels` (pixel x at pixels[x]) for every changed cell x of one row, and
// no other pixel: `liveColour` where states[x] is not 0, `deadColour` where it is.
//
// `states`, `changes` and `blocks` are what PaintRow receives (see RowPainter): bit i of
// changes[k] is set where cell x = 1 + 64k + i changed; every block but the last lies whole
// in the field, and the last one's mask is trimmed to it. The writer may read states[x] for
// every x of the row's blocks, 1 to 64 × blocks, changed or not (the engine's rows have
// them). No store, not even a lane that a vector store masks out, reaches a pixel outside 1
// to W − 1, W being the field's width, so the row may end at pixel W − 1.
using ChangedPixelWriter = void (*)(std::uint32_t* pixels, const std::uint8_t* states,
                                    const std::uint64_t* changes, int blocks,
                                    std::uint32_t deadColour, std::uint32_t liveColour);

// Runs on any processor: one store per changed cell.
void PortableChangedPixelWriter(std::uint32_t* pixels, const std::uint8_t* states,
                                const std::uint64_t* changes, int blocks, std::uint32_t deadColour,
                                std::uint32_t liveColour);

namespace changed_pixels {

// The colour of a cell in `state`, without a branch (a chaotic rule's changes would
// mispredict half of them).
inline std::uint32_t ColourOf(std::uint8_t state, std::uint32_t deadColour,
                              std::uint32_t liveColour) {
  const std::uint32_t live = 0u - static_cast<std::uint32_t>(state != 0);
  return deadColour ^ ((deadColour ^ liveColour) & live);
}

// One store for each set bit of `changed`, bit i standing for cell `first` + i.
inline void WriteEach(std::uint32_t* pixels, const std::uint8_t* states, std::uint64_t changed,
                      int first, std::uint32_t deadColour, std::uint32_t liveColour) {
  for (; changed != 0; changed &= changed - 1) {
    const int x = first + std::countr_zero(changed);
    pixels[x] = ColourOf(states[x], deadColour, liveColour);
  }
}

// The `each` that the vector writers hand ForEachGroup: one store per change. Plain C++ with
// no target of its own, so every file compiles it alike (one definition whatever the file's
// instruction set); each writer's `flatten` puts it into the writer, where it is compiled
// for the writer's instruction set.
struct EachChange {
  std::uint32_t* pixels;
  const std::uint8_t* states;
  std::uint32_t dead;
  std::uint32_t live;

  void operator()(std::uint64_t changed, int first) const {
    WriteEach(pixels, states, changed, first, dead, live);
  }
};

// How the vector writers go through a row's changes. A block with fewer than `fewest`
// changes goes to `each(changed, first)`, one store per change, bit i of `changed` standing
// for cell `first` + i. The others go by groups of kLanes lanes to `group(x, mask)`, which
// stores pixels x to x + kLanes − 1 where bit j of `mask` (below kLanes) sets pixel x + j.
//
// Every group stays within the field, pixels 1 to W − 1, though W is known only from what
// `blocks` and the changes tell: the blocks before the last lie whole in the field, and the
// last one at least up to its last change. There, the group that holds that change and
// would reach beyond it is moved back to end at it, its mask keeping only the changes not
// yet stored; if that would take it before pixel 1 (a row shorter than a group), its
// changes go to `each` instead. So no store, masked-out lanes included, touches a pixel
// outside the field, and no pixel is stored twice.
template <int kLanes, class Each, class Group>
inline void ForEachGroup(const std::uint64_t* changes, int blocks, int fewest, Each& each,
                         Group& group) {
  static_assert(kLanes > 0 && kLanes <= 32 && 64 % kLanes == 0);
  constexpr std::uint64_t kLaneMask = (std::uint64_t{1} << kLanes) - 1;
  for (int k = 0; k < blocks; ++k) {
    const std::uint64_t changed = changes[k];
    const int first = 1 + 64 * k;
    if (std::popcount(changed) < fewest) {
      each(changed, first);
      continue;
    }
    const int end = k + 1 < blocks ? 64 : 64 - std::countl_zero(changed);
    int lane = 0;
    for (; lane + kLanes <= end; lane += kLanes) {
      const auto mask = static_cast<std::uint32_t>((changed >> lane) & kLaneMask);
      if (mask != 0) group(first + lane, mask);
    }
    if (lane < end) {
      const int from = end - kLanes;
      if (first + from < 1) {
        each(changed >> lane << lane, first);
      } else {
        group(first + from, static_cast<std::uint32_t>((changed >> lane) << (lane - from)));
      }
    }
  }
}

}  // namespace changed_pixels

}  // namespace tessivo
