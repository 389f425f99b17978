#pragma once

// gzip files for the tests, built around DEFLATE streams: a stored block holds any text.

#include <cstdint>
#include <string>

#include "gzip_inflate.h"

namespace tessivo::testing {

inline std::string LittleEndian32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// A DEFLATE stream of one stored block (at most 65535 bytes): the text as it is.
inline std::string StoredDeflate(const std::string& text) {
  const auto length = static_cast<std::uint32_t>(text.size());
  std::string block = "\x01";
  block += static_cast<char>(length & 0xFF);
  block += static_cast<char>(length >> 8);
  block += static_cast<char>(~length & 0xFF);
  block += static_cast<char>((~length >> 8) & 0xFF);
  return block + text;
}

// A gzip member around a DEFLATE stream: the header (with `flags` and what they announce:
// 2 its CRC, 4 an extra field, 8 a name, 16 a comment), the stream, CRC-32 and length of
// `contents`.
inline std::string GzipMember(const std::string& deflate, const std::string& contents,
                              std::uint8_t flags = 0) {
  std::string header =
      std::string("\x1F\x8B\x08", 3) + static_cast<char>(flags) + std::string("\0\0\0\0\0\x03", 6);
  if (flags & 4)
    header += std::string(
        "\x03\x00"
        "abc",
        5);
  if (flags & 8) header += std::string("glider.rle\0", 11);
  if (flags & 16) header += std::string("um comentário\0", 15);
  if (flags & 2) {
    const std::uint32_t crc = Crc32(header);
    header += static_cast<char>(crc & 0xFF);
    header += static_cast<char>((crc >> 8) & 0xFF);
  }
  return header + deflate + LittleEndian32(Crc32(contents)) +
         LittleEndian32(static_cast<std::uint32_t>(contents.size()));
}

// The text gzipped, stored.
inline std::string Gzipped(const std::string& text) {
  return GzipMember(StoredDeflate(text), text);
}

}  // namespace tessivo::testing
