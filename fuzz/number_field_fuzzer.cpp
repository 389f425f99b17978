// Any bytes typed into a number field, UTF-8 or not, either convert to exactly the value a
// separate reading gives, or fail with exactly the conversion message.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "number_conversion.h"

namespace {

// Read digit by digit into a wide integer, stopping as soon as it cannot fit 32 bits.
std::optional<std::int32_t> IndependentReading(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const std::size_t first = text.find_first_not_of('0');
  if (first == std::string_view::npos) return 0;
  const std::string_view significant = text.substr(first);
  if (significant.size() > 10) return std::nullopt;
  long long value = 0;
  const auto [end, error] =
      std::from_chars(significant.data(), significant.data() + significant.size(), value);
  if (error != std::errc() || end != significant.data() + significant.size()) std::abort();
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void Check(const std::string& text) {
  const std::optional<std::int32_t> expected = IndependentReading(text);
  try {
    const std::int32_t value = StrToInt(text);
    if (!expected || *expected != value) std::abort();
  } catch (const EConvertError& error) {
    if (expected) std::abort();
    if (error.Message() != "'" + text + "' is not a valid integer value") std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string typed(reinterpret_cast<const char*>(data), size);
  Check(typed);        // the conversion itself
  Check("0" + typed);  // the way the window reads its fields
  return 0;
}
