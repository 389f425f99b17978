#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that does not convert to a number.
class EConvertError : public std::runtime_error {
 public:
  explicit EConvertError(const std::string& message)
      : std::runtime_error(message), message_(message) {}

  // The whole message, also when the text in it holds a NUL character, where what() ends.
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// Converts decimal text to a signed 32-bit integer. Accepts only the ASCII digits 0–9 (one at
// least) and values up to 2147483647; anything else, a sign or a blank included, throws
// EConvertError with the message "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);
