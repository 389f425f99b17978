// Any bytes read as macrocells give cells within the limits and their box, or a clear error;
// a tree of any size is judged by its boxes, never laid out beyond the limits.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "macrocell_reader.h"
#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const tessivo::PatternLimits limits : {tessivo::PatternLimits{659, 357}, {8, 8}}) {
    tessivo::fuzzing::CheckCells(tessivo::ReadMacrocellCells(bytes, limits), limits);
  }
  return 0;
}
