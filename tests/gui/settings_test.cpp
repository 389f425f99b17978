// Settings that outlive a session, in the platform's own store (kept apart from the user's
// by the test driver): what is written reads back, what can't be stored is refused, and
// whatever the store holds, a number or a flag that isn't one gives the fallback.

#include "settings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr const char* kKey = "teste.valor";
constexpr const char* kOtherKey = "teste.outro";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Forget(); }
  void TearDown() override { Forget(); }
  void Forget() {
    ASSERT_TRUE(settings.Remove(kKey));
    ASSERT_TRUE(settings.Remove(kOtherKey));
  }

  TSettings settings;
};

TEST_F(SettingsTest, WhatIsWrittenReadsBack) {
  const std::string values[] = {
      "",
      "300",
      "Escala logarítmica ✓",
      "a=b; c, d \"e\" \\f",  // what the stores use as separators and quotes
      "  blanks around  ",
      "#no comment",
      "[no group]",
      "@Variant(no variant)",
      "two\nlines",
      std::string(TSettings::kMaxValueLength, 'x'),
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value.substr(0, 40));
    ASSERT_TRUE(settings.Write(kKey, value));
    EXPECT_EQ(settings.Read(kKey), value);
  }
  // Keys are independent; a removed key reads as absent, and removing it again is no error.
  ASSERT_TRUE(settings.Write(kOtherKey, "outro"));
  EXPECT_EQ(settings.Read(kKey), values[std::size(values) - 1]);
  EXPECT_TRUE(settings.Remove(kKey));
  EXPECT_EQ(settings.Read(kKey), std::nullopt);
  EXPECT_EQ(settings.Read(kOtherKey), "outro");
  EXPECT_TRUE(settings.Remove(kKey));
}

TEST_F(SettingsTest, KeysAndValuesThatCantBeStoredAreRefused) {
  const std::string keys[] = {"", "a/b", "a\\b", "ação", " a", "a=b", std::string(65, 'k')};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(settings.Write(key, "1"));
    EXPECT_EQ(settings.Read(key), std::nullopt);
    EXPECT_FALSE(settings.Remove(key));
  }
  EXPECT_TRUE(settings.Write(std::string(64, 'k'), "1"));
  EXPECT_TRUE(settings.Remove(std::string(64, 'k')));

  ASSERT_TRUE(settings.Write(kKey, "antes"));
  const std::string values[] = {
      std::string("a\0b", 3),
      "\xFF",
      "caf\xC3",           // cut in the middle of a character
      "\xC0\x80",          // an overlong NUL
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // beyond U+10FFFF
      std::string(TSettings::kMaxValueLength + 1, 'x'),
  };
  for (const std::string& value : values) {
    SCOPED_TRACE(value.substr(0, 8));
    EXPECT_FALSE(settings.Write(kKey, value));
    EXPECT_EQ(settings.Read(kKey), "antes");
  }
}

TEST_F(SettingsTest, ANumberOutOfRangeOrUnreadableGivesTheFallback) {
  constexpr std::int64_t kFallback = 7;
  const std::pair<std::string, std::int64_t> cases[] = {
      {"42", 42},
      {"-5", -5},
      {"100", 100},
      {"101", kFallback},
      {"-6", kFallback},
      {"", kFallback},
      {" 42", kFallback},
      {"42 ", kFallback},
      {"+42", kFallback},
      {"4 2", kFallback},
      {"0x10", kFallback},
      {"1e2", kFallback},
      {"42abc", kFallback},
      {"-", kFallback},
      {"99999999999999999999", kFallback},  // beyond 64 bits
      {std::string(4000, '9'), kFallback},
      {"não é número", kFallback},
  };
  EXPECT_EQ(settings.ReadInt(kKey, -5, 100, kFallback), kFallback);  // absent
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    ASSERT_TRUE(settings.Write(kKey, text));
    EXPECT_EQ(settings.ReadInt(kKey, -5, 100, kFallback), expected);
  }
  // The whole 64-bit range round trips.
  for (const std::int64_t value :
       {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    ASSERT_TRUE(settings.WriteInt(kKey, value));
    EXPECT_EQ(settings.ReadInt(kKey, std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max(), 0),
              value);
  }
  // A value too long for a setting, put in the store behind the checks' back.
  ASSERT_TRUE(native_settings::Write(kKey, std::string(TSettings::kMaxValueLength + 1, '1')));
  EXPECT_EQ(settings.Read(kKey), std::nullopt);
  EXPECT_EQ(settings.ReadInt(kKey, 0, std::numeric_limits<std::int64_t>::max(), kFallback),
            kFallback);
}

TEST_F(SettingsTest, AFlagIsOneOrZeroAndAnythingElseGivesTheFallback) {
  EXPECT_TRUE(settings.ReadBool(kKey, true));  // absent
  EXPECT_FALSE(settings.ReadBool(kKey, false));
  const std::pair<std::string, std::optional<bool>> cases[] = {
      {"1", true},        {"0", false},         {"true", std::nullopt}, {"2", std::nullopt},
      {"", std::nullopt}, {" 1", std::nullopt}, {"01", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(settings.Write(kKey, text));
    EXPECT_EQ(settings.ReadBool(kKey, true), expected.value_or(true));
    EXPECT_EQ(settings.ReadBool(kKey, false), expected.value_or(false));
  }
  for (const bool value : {true, false}) {
    ASSERT_TRUE(settings.WriteBool(kKey, value));
    EXPECT_EQ(settings.ReadBool(kKey, !value), value);
  }
}

}  // namespace
