// The settings on Win32: REG_SZ values of the user's registry key
// HKEY_CURRENT_USER\Software\Tessivo 2D, named by the keys, in UTF-16.

#include <string_view>

#include "settings.h"
#include "win32_window.h"

using win32_platform::Narrow;
using win32_platform::Widen;

namespace native_settings {
namespace {

std::wstring& KeyPath() {
  static std::wstring path = L"Software\\Tessivo 2D";
  return path;
}

// A valid value has at most as many UTF-16 units as UTF-8 bytes: anything longer in the
// registry is not read at all.
constexpr DWORD kMostBytes = (TSettings::kMaxValueLength + 1) * sizeof(wchar_t);

}  // namespace

std::optional<std::string> Read(const std::string& key) {
  const std::wstring name = Widen(key);
  std::wstring text(TSettings::kMaxValueLength + 1, L'\0');
  DWORD bytes = kMostBytes;
  // RRF_RT_REG_SZ: a value of another type (a number, binary data) is no text.
  if (RegGetValueW(HKEY_CURRENT_USER, KeyPath().c_str(), name.c_str(), RRF_RT_REG_SZ | RRF_NOEXPAND,
                   nullptr, text.data(), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  text.resize(bytes / sizeof(wchar_t));
  // The terminating NUL that the size counts; one inside the text stays, and makes it invalid.
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return Narrow(text);
}

bool Write(const std::string& key, const std::string& value) {
  const std::wstring name = Widen(key);
  const std::wstring text = Widen(value);
  HKEY settings = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE, nullptr, &settings, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const LSTATUS written = RegSetValueExW(settings, name.c_str(), 0, REG_SZ,
                                         reinterpret_cast<const BYTE*>(text.c_str()), bytes);
  RegCloseKey(settings);
  return written == ERROR_SUCCESS;
}

bool Remove(const std::string& key) {
  HKEY settings = nullptr;
  const LSTATUS opened =
      RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath().c_str(), 0, KEY_SET_VALUE, &settings);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  const LSTATUS deleted = RegDeleteValueW(settings, Widen(key).c_str());
  RegCloseKey(settings);
  return deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND;
}

void KeepApartForTests(const std::filesystem::path&) {
  KeyPath() = L"Software\\Tessivo 2D (testes)";
}

}  // namespace native_settings
