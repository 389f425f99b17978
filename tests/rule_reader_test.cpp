#include "rule_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "rule_text.h"

namespace tessivo {
namespace {

RuleStates Rule(std::string_view text) {
  return ReadRuleText(text).Value();
}

TEST(RuleReader, TakesTheRuleOfAnRleHeaderOrTheFirstLineThatIsNotAComment) {
  const RuleStates life = Rule("B3/S23");
  const RuleStates highLife = Rule("B36/S23");
  const std::string lifeMap = MapRuleText(life);
  const struct {
    std::string text;
    RuleStates rule;
  } cases[] = {
      {"x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n", life},
      {"#N Glider\n#C a comment\n\nx = 3, y = 3, rule = B36/S23:T30,20\nbo$2bo$3o!", highLife},
      {"#CXRLE Pos=-329,-178\r\nx = 659, y = 357, rule = " + lifeMap + ":P659,357\r\n!\r\n", life},
      {"x=1,y=1,rule=b36s23\no!", highLife},
      {"x = 1, y = 1, rule = 23/36\n", highLife},
      {"B3/S23", life},
      {"  B36/S23 \n", highLife},
      {"# a comment\n   \n" + lifeMap + "\n", life},
      {lifeMap + ":P659,357", life},
      {"\xEF\xBB\xBF"
       "B3/S23\r\n",
       life},  // a byte-order mark
      {"B3/S23\nanything after the first line\x80", life},
  };
  for (const auto& c : cases) {
    const Result<RuleStates> read = ReadRuleFromText(c.text);
    ASSERT_TRUE(read.Ok()) << c.text << ": " << read.Error();
    EXPECT_EQ(read.Value(), c.rule) << c.text;
  }
}

TEST(RuleReader, SaysWhyATextGivesNoRule) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "não há regra"},
      {"# only\n#C comments\n\n", "não há regra"},
      {"x = 3, y = 3\nbo$2bo$3o!", "o cabeçalho RLE não tem regra (rule = …)"},
      {"x = 3, y = 3, rule = B3/S239\nbo$2bo$3o!",
       "o dígito 9 não é uma contagem de vizinhos (são de 0 a 8)"},
      {"x = 3, y = 3, rule = \n", "não há regra"},
      {"HighLife\n",
       "o nome 'HighLife' não é uma notação de regra: nomeia uma tabela de regras, "
       "que se abre do seu arquivo .rule"},
      {std::string("B3/S23\0", 7), "não é um arquivo de texto"},
      {"\x7F"
       "ELF\x02\x01",
       "não é um arquivo de texto"},
      {"B3/S23 # Life", "há texto depois da regra: '# Life'"},
  };
  for (const auto& c : cases) {
    const Result<RuleStates> read = ReadRuleFromText(c.text);
    EXPECT_FALSE(read.Ok()) << c.text;
    EXPECT_EQ(read.Error(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace tessivo
