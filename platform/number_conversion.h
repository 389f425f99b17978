#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that does not convert to a number.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Converts decimal text to a signed 32-bit integer. Accepts only the ASCII digits 0–9 (one at
// least) and values up to 2147483647; anything else, a sign or a blank included, throws
// EConvertError with the message "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
