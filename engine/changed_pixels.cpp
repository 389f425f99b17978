#include "changed_pixels.h"

namespace tessivo {

void PortableChangedPixelWriter(std::uint32_t* pixels, const std::uint8_t* states,
                                const std::uint64_t* changes, int blocks, std::uint32_t deadColour,
                                std::uint32_t liveColour) {
  for (int k = 0; k < blocks; ++k) {
    changed_pixels::WriteEach(pixels, states, changes[k], 1 + 64 * k, deadColour, liveColour);
  }
}

}  // namespace tessivo
