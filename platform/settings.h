#pragma once

// What the program remembers from one session to the next: a few named texts in the user's
// own settings store. On Linux (Qt) that is QSettings' native store for the organisation
// "Tessivo 2D" and the application "tessivo2d", a file under ~/.config; on Windows the
// registry under HKEY_CURRENT_USER\Software\Tessivo 2D, each setting a REG_SZ value.
//
// Settings are a convenience: the store may be missing, unwritable or edited by hand. Nothing
// read from it is trusted: a value that can't be read, isn't text, is too long or out of range
// reads as absent, and the caller's fallback holds. A write the system refuses only says so.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class TSettings {
 public:
  // Names are ASCII letters, digits, '.', '-' and '_', at most this long; a value is UTF-8
  // text without NUL characters, at most this long.
  static constexpr std::size_t kMaxKeyLength = 64;
  static constexpr std::size_t kMaxValueLength = 4096;

  static bool ValidKey(const std::string& key);
  static bool ValidValue(const std::string& value);

  // The text stored under `key`; nothing when there is none, or none that is valid.
  std::optional<std::string> Read(const std::string& key) const;
  // Stores `value` under `key`; false when the key or value is not valid or the system
  // refused it.
  bool Write(const std::string& key, const std::string& value);
  // Forgets `key`; true when it is gone (or was never there).
  bool Remove(const std::string& key);

  // A whole number written in decimal ("-12", "300"; no blanks, no '+'), when it lies within
  // lowest … highest; anything else gives `fallback`.
  std::int64_t ReadInt(const std::string& key, std::int64_t lowest, std::int64_t highest,
                       std::int64_t fallback) const;
  bool WriteInt(const std::string& key, std::int64_t value);

  // "1" or "0"; anything else gives `fallback`.
  bool ReadBool(const std::string& key, bool fallback) const;
  bool WriteBool(const std::string& key, bool value);

  // Keeps the settings of this process away from the user's own, as tests need: on Qt they go
  // in `folder`, as if it were the user's configuration folder; on Windows under
  // HKEY_CURRENT_USER\Software\Tessivo 2D (testes), the registry having no folders. For the
  // whole process, from now on.
  static void KeepApartForTests(const std::filesystem::path& folder);
};

// The platform's store behind TSettings, which has checked the key and, for a write, the
// value. Reading gives the text as stored, unchecked; nothing when there is none or it is no
// text.
namespace native_settings {

std::optional<std::string> Read(const std::string& key);
bool Write(const std::string& key, const std::string& value);
bool Remove(const std::string& key);
void KeepApartForTests(const std::filesystem::path& folder);

}  // namespace native_settings
