// Any bytes read as Life 1.05, Life 1.06 or RLE give cells within the limits and their box,
// or a clear error.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "life_text_reader.h"
#include "reader_checks.h"
#include "rle_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const tessivo::PatternLimits limits : {tessivo::PatternLimits{659, 357}, {5, 3}}) {
    tessivo::fuzzing::CheckCells(tessivo::ReadLife105Cells(bytes, limits), limits);
    tessivo::fuzzing::CheckCells(tessivo::ReadLife106Cells(bytes, limits), limits);
    tessivo::fuzzing::CheckCells(tessivo::ReadRleCells(bytes, limits), limits);
  }
  return 0;
}
