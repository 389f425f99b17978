#include "settings.h"

#include <charconv>
#include <string_view>

namespace {

bool KeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

// Whether `text` is well-formed UTF-8: no stray continuation bytes, no overlong forms, no
// surrogates, nothing beyond U+10FFFF.
bool WellFormedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    int length = 0;
    unsigned lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      lowest = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i < static_cast<std::size_t>(length)) return false;
    unsigned code = lead & (0x7Fu >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace

bool TSettings::ValidKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyLength) return false;
  for (const char c : key) {
    if (!KeyCharacter(c)) return false;
  }
  return true;
}

bool TSettings::ValidValue(const std::string& value) {
  return value.size() <= kMaxValueLength && value.find('\0') == std::string::npos &&
         WellFormedUtf8(value);
}

std::optional<std::string> TSettings::Read(const std::string& key) const {
  if (!ValidKey(key)) return std::nullopt;
  std::optional<std::string> value = native_settings::Read(key);
  if (!value || !ValidValue(*value)) return std::nullopt;
  return value;
}

bool TSettings::Write(const std::string& key, const std::string& value) {
  return ValidKey(key) && ValidValue(value) && native_settings::Write(key, value);
}

bool TSettings::Remove(const std::string& key) {
  return ValidKey(key) && native_settings::Remove(key);
}

std::int64_t TSettings::ReadInt(const std::string& key, std::int64_t lowest, std::int64_t highest,
                                std::int64_t fallback) const {
  const std::optional<std::string> text = Read(key);
  if (!text || text->empty()) return fallback;
  std::int64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || stop != end) return fallback;
  if (value < lowest || value > highest) return fallback;
  return value;
}

bool TSettings::WriteInt(const std::string& key, std::int64_t value) {
  return Write(key, std::to_string(value));
}

bool TSettings::ReadBool(const std::string& key, bool fallback) const {
  const std::optional<std::string> text = Read(key);
  if (text == "1") return true;
  if (text == "0") return false;
  return fallback;
}

bool TSettings::WriteBool(const std::string& key, bool value) {
  return Write(key, value ? "1" : "0");
}

void TSettings::KeepApartForTests(const std::filesystem::path& folder) {
  native_settings::KeepApartForTests(folder);
}
