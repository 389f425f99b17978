#include "rule_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

namespace tessivo {
namespace {

constexpr const char* kLifeMap =
    "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA";

constexpr const char* kOnlyPatternOneMap =
    "MAPAAAAAAAAAACAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";

// An outer-totalistic rule from its birth and survival counts, by counting the neighbours.
RuleStates FromCounts(std::string_view birth, std::string_view survival) {
  RuleStates rule;
  for (int p = 0; p < RuleTable::kPatterns; ++p) {
    const char count = static_cast<char>('0' + std::popcount(static_cast<unsigned>(p & ~16)));
    const std::string_view counts = (p & 16) ? survival : birth;
    rule[static_cast<std::size_t>(p)] = counts.find(count) != std::string_view::npos;
  }
  return rule;
}

RuleStates OnlyPattern(int pattern) {
  RuleStates rule;
  rule[static_cast<std::size_t>(pattern)] = true;
  return rule;
}

RuleStates Read(std::string_view text) {
  const Result<RuleStates> read = ReadRuleText(text);
  EXPECT_TRUE(read.Ok()) << "'" << text << "': " << read.Error();
  return read.Ok() ? read.Value() : RuleStates();
}

TEST(RuleText, GollyNumbersTheNeighbourhoodWithTheOuterRowsSwapped) {
  struct Case {
    int pattern, golly;
  };
  // Our NE = 1, N = 2, NW = 4, E = 8, C = 16, W = 32, SE = 64, S = 128, SW = 256;
  // Golly's NW = 256, N = 128, NE = 64, W = 32, C = 16, E = 8, SW = 4, S = 2, SE = 1.
  const Case cases[] = {{1, 64}, {2, 128}, {4, 256}, {8, 8}, {16, 16},   {32, 32},
                        {64, 1}, {128, 2}, {256, 4}, {0, 0}, {511, 511}, {1 + 256, 64 + 4}};
  for (const Case& c : cases) EXPECT_EQ(GollyNeighbourhood(c.pattern), c.golly) << c.pattern;
  for (int p = 0; p < RuleTable::kPatterns; ++p)
    ASSERT_EQ(GollyNeighbourhood(GollyNeighbourhood(p)), p);
}

TEST(RuleText, WritesGollysOwnStringsForLifeAndForAMirroredLayout) {
  EXPECT_EQ(MapRuleText(FromCounts("3", "23")), kLifeMap);
  // Life is symmetric and can't tell a mirrored layout; a single pattern can.
  EXPECT_EQ(MapRuleText(OnlyPattern(1)), kOnlyPatternOneMap);
  EXPECT_EQ(MapRuleText(RuleStates()), "MAP" + std::string(86, 'A'));
  // All 512 set: the last character holds two ones and four zeros.
  EXPECT_EQ(MapRuleText(RuleStates().set()), "MAP" + std::string(85, '/') + "w");
}

TEST(RuleText, RandomRulesComeBackThroughMap) {
  std::mt19937_64 random(20261215);
  for (int i = 0; i < 200; ++i) {
    RuleStates rule;
    const unsigned density = static_cast<unsigned>(i % 5);  // from empty to dense rules
    for (int p = 0; p < RuleTable::kPatterns; ++p)
      rule[static_cast<std::size_t>(p)] = random() % 4 < density;
    const std::string text = MapRuleText(rule);
    ASSERT_EQ(text.size(), 89u);
    ASSERT_EQ(Read(text), rule) << text;
  }
}

TEST(RuleText, ReadsMapAndBirthSurvivalForms) {
  const RuleStates life = FromCounts("3", "23");
  const std::string lifeMap = kLifeMap;
  const std::string lowerPrefix = "map" + lifeMap.substr(3);
  const struct {
    std::string text;
    RuleStates rule;
  } table[] = {
      {lifeMap, life},
      {kOnlyPatternOneMap, OnlyPattern(1)},
      {lowerPrefix, life},
      {"Map" + lifeMap.substr(3) + "==", life},
      {"  \t" + lifeMap + " \r\n", life},
      {"B3/S23", life},
      {"b3/s23", life},
      {"B3S23", life},
      {"S23/B3", life},
      {"  B3/S23  ", life},
      {"23/3", life},
      {"b36s23", FromCounts("36", "23")},
      {"B36/S23", FromCounts("36", "23")},
      {"B2/S", FromCounts("2", "")},
      {"B/S012345678", FromCounts("", "012345678")},
      {"B0/S8", FromCounts("0", "8")},
      {"B3678/S34678", FromCounts("3678", "34678")},
      {"/3", FromCounts("3", "")},
      {"12345/3", FromCounts("3", "12345")},
      {"B87654321/S", FromCounts("12345678", "")},
  };
  for (const auto& c : table) EXPECT_EQ(Read(c.text), c.rule) << c.text;
}

TEST(RuleText, SaysWhatIsWrong) {
  const std::string life = kLifeMap;
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "não há regra"},
      {" \t\n", "não há regra"},
      {life.substr(0, 88), "a regra MAP é curta demais: tem 85 caracteres de base64 em vez de 86"},
      {"MAP", "a regra MAP é curta demais: tem 0 caracteres de base64 em vez de 86"},
      {life + "A", "a regra MAP é longa demais: tem 87 caracteres de base64 em vez de 86"},
      {life + "=", "o caractere '=' da regra MAP não é de base64 (A–Z, a–z, 0–9, + e /)"},
      {life + "===", "o caractere '=' da regra MAP não é de base64 (A–Z, a–z, 0–9, + e /)"},
      {life.substr(0, 40) + "-" + life.substr(41),
       "o caractere '-' da regra MAP não é de base64 (A–Z, a–z, 0–9, + e /)"},
      {life.substr(0, 40) + "é" + life.substr(42),
       "o caractere 'é' da regra MAP não é de base64 (A–Z, a–z, 0–9, + e /)"},
      {life.substr(0, 40) + "\xFF" + life.substr(41),
       "o caractere '\\xFF' da regra MAP não é de base64 (A–Z, a–z, 0–9, + e /)"},
      {life + " Life", "há texto depois da regra: 'Life'"},
      {"B3/S239", "o dígito 9 não é uma contagem de vizinhos (são de 0 a 8)"},
      {"B9/S23", "o dígito 9 não é uma contagem de vizinhos (são de 0 a 8)"},
      {"239/3", "o dígito 9 não é uma contagem de vizinhos (são de 0 a 8)"},
      {"B33/S23", "o dígito 3 aparece duas vezes na parte B"},
      {"B3/S232", "o dígito 2 aparece duas vezes na parte S"},
      {"B3/S23 x", "há texto depois da regra: 'x'"},
      {"B3/S23/", "há texto depois da regra: '/'"},
      {"23/3 HighLife", "há texto depois da regra: 'HighLife'"},
      {"B3", "falta a parte S da regra B/S"},
      {"S23/", "falta a parte B da regra B/S"},
      {"B3/B3", "a parte B aparece duas vezes na regra B/S"},
      {"B3x/S23", "o caractere 'x' não cabe na regra B/S"},
      {"B3/ S23", "o caractere ' ' não cabe na regra B/S"},
      {"23", "falta a barra da regra sobrevivência/nascimento (como 23/3)"},
      {"23-3", "o caractere '-' não cabe na regra sobrevivência/nascimento (como 23/3)"},
      {"Life", "notação de regra desconhecida: 'Life' (são conhecidas MAP…, B…/S… e …/…)"},
      {"R1,C0,M0,S2..3,B3..3,NM",
       "notação de regra desconhecida: 'R1,C0,M0,S2..3,B3..3,NM' (são conhecidas MAP…, B…/S… e "
       "…/…)"},
      {std::string(40, 'z'),
       "notação de regra desconhecida: 'zzzzzzzzzzzzzzzzzzzzzzzz…' (são conhecidas MAP…, B…/S… e "
       "…/…)"},
  };
  for (const auto& c : cases) {
    const Result<RuleStates> read = ReadRuleText(c.text);
    EXPECT_FALSE(read.Ok()) << c.text;
    EXPECT_EQ(read.Error(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace tessivo
