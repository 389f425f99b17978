// Any bytes given to the inflater give the contents or a clear error, never a crash or more
// than the limit; and any bytes stored in a gzip member come back as they were.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gzip_inflate.h"
#include "reader_checks.h"

namespace {

constexpr std::size_t kLimit = 1 << 20;

std::string LittleEndian32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tessivo::Result<std::string> gunzipped = tessivo::Gunzip(bytes, kLimit);
  tessivo::fuzzing::CheckError(gunzipped);
  if (gunzipped.Ok() && gunzipped.Value().size() > kLimit) std::abort();

  std::size_t used = 0;
  const tessivo::Result<std::string> inflated = tessivo::Inflate(bytes, kLimit, used);
  tessivo::fuzzing::CheckError(inflated);
  if (used > size || (inflated.Ok() && inflated.Value().size() > kLimit)) std::abort();

  // The bytes in one stored block of a member: they come back whole.
  if (size <= 0xFFFF) {
    const auto length = static_cast<std::uint32_t>(size);
    std::string member = std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) + '\x01';
    member += static_cast<char>(length & 0xFF);
    member += static_cast<char>(length >> 8);
    member += static_cast<char>(~length & 0xFF);
    member += static_cast<char>((~length >> 8) & 0xFF);
    member += bytes;
    member += LittleEndian32(tessivo::Crc32(bytes)) + LittleEndian32(length);
    const tessivo::Result<std::string> back = tessivo::Gunzip(member, kLimit);
    if (!back.Ok() || back.Value() != bytes) std::abort();
  }
  return 0;
}
