/*
 * Checks which texts StrToInt turns into a 32-bit integer and which it refuses with EConvertError,
 * down to the wording of the error.
 */
#include "number_conversion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What a number field reads: its text with "0" in front, converted.
TEST(NumberField, ReadsPlainDecimalDigitsOnly) {
  struct Case {
    const char* field;
    // Empty when the conversion must throw.
    std::optional<std::int32_t> value;
  };
  const Case cases[] = {
      {"12", 12},
      {"", 0},
      {"0000000000000000000012", 12},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"+12", std::nullopt},
      {"-5", std::nullopt},
      {" 12", std::nullopt},
      {"12 ", std::nullopt},
      {"1 2", std::nullopt},
      {"abc", std::nullopt},
      {"x64", std::nullopt},  // no hexadecimal form
      {"$64", std::nullopt},
      {"1e3", std::nullopt},
      {"١٢", std::nullopt},    // Arabic-Indic digits
      {"１２", std::nullopt},  // full-width digits
      {"12\n", std::nullopt},
  };
  for (const Case& c : cases) {
    // The zero makes an empty field read as 0 and keeps a sign from coming first: "-5" is
    // converted as "0-5".
    const std::string text = std::string("0") + c.field;
    if (c.value) {
      EXPECT_EQ(StrToInt(text), *c.value) << c.field;
    } else {
      // Caught by hand because the message is compared too; it quotes the text with its added
      // zero, as in '0abc'.
      try {
        StrToInt(text);
        ADD_FAILURE() << "converted: " << c.field;
      } catch (const EConvertError& error) {
        EXPECT_EQ(error.what(), "'" + text + "' is not a valid integer value");
      }
    }
  }
}

// Only the added zero lets an empty field read as 0.
TEST(NumberField, AnEmptyTextDoesNotConvert) {
  EXPECT_THROW(StrToInt(""), EConvertError);
}

}  // namespace
