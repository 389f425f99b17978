// The settings on Win32: REG_SZ values in UTF-16 under the user's registry key, which the
// tests keep apart from the program's own; and whatever the key holds, a value that is no
// text gives the fallbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings.h"
#include "win32_api.h"

namespace {

constexpr const char* kKey = "teste.valor";
constexpr const wchar_t* kTestsKey = L"Software\\Tessivo 2D (testes)";
constexpr const wchar_t* kProgramsKey = L"Software\\Tessivo 2D";

// The value as the registry holds it: its type and its bytes; nothing when it is not there.
std::optional<std::pair<DWORD, std::vector<BYTE>>> Stored(const wchar_t* key, const wchar_t* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<BYTE> bytes(size);
  if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY | RRF_NOEXPAND, &type, bytes.data(),
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  bytes.resize(size);
  return std::make_pair(type, bytes);
}

void Store(const wchar_t* name, DWORD type, const void* data, std::size_t size) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kTestsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(
      RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)),
      ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST(Win32Settings, AValueIsUtf16TextUnderTheTestsOwnKey) {
  TSettings settings;
  ASSERT_TRUE(settings.Write(kKey, "Escala logarítmica"));
  const auto stored = Stored(kTestsKey, L"teste.valor");
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->first, static_cast<DWORD>(REG_SZ));
  const std::wstring expected = L"Escala logar\u00EDtmica";
  const auto* begin = reinterpret_cast<const BYTE*>(expected.c_str());
  EXPECT_EQ(stored->second,
            std::vector<BYTE>(begin, begin + (expected.size() + 1) * sizeof(wchar_t)));
  EXPECT_FALSE(Stored(kProgramsKey, L"teste.valor").has_value());
  EXPECT_TRUE(settings.Remove(kKey));
  EXPECT_FALSE(Stored(kTestsKey, L"teste.valor").has_value());
}

// What another program or a hand edit can leave: a number, bytes, a text with a NUL inside,
// one too long, an expandable text; and a text without its NUL, which still reads.
TEST(Win32Settings, AValueThatIsNoTextGivesTheFallbacks) {
  TSettings settings;
  const DWORD number = 5;
  const BYTE bytes[] = {0x35, 0x00};
  const wchar_t inner[] =
      L"1\0"
      L"2";
  const std::wstring longText(5000, L'1');
  const wchar_t expandable[] = L"5";
  const wchar_t unterminated[] = {L'4', L'2'};
  Store(L"teste.numero", REG_DWORD, &number, sizeof number);
  Store(L"teste.bytes", REG_BINARY, bytes, sizeof bytes);
  Store(L"teste.nul", REG_SZ, inner, sizeof inner);
  Store(L"teste.longo", REG_SZ, longText.c_str(), (longText.size() + 1) * sizeof(wchar_t));
  Store(L"teste.expandir", REG_EXPAND_SZ, expandable, sizeof expandable);
  Store(L"teste.semfim", REG_SZ, unterminated, sizeof unterminated);
  for (const char* key :
       {"teste.numero", "teste.bytes", "teste.nul", "teste.longo", "teste.expandir"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(settings.Read(key), std::nullopt);
    EXPECT_EQ(settings.ReadInt(key, 0, 1000000, -1), -1);
    EXPECT_TRUE(settings.Remove(key));
  }
  EXPECT_EQ(settings.ReadInt("teste.semfim", 0, 100, -1), 42);
  EXPECT_TRUE(settings.Remove("teste.semfim"));
}

}  // namespace
