#pragma once

// A whole decimal number from the command line of the test tools, within [low, high].

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace tessivo::testing {

inline std::optional<int> ParseNumber(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

}  // namespace tessivo::testing
