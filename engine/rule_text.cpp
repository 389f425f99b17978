#include "rule_text.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <optional>

#include "text_quote.h"

namespace tessivo {
namespace {

constexpr std::string_view kBase64 =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// 512 bits in six-bit characters.
constexpr std::size_t kMapCharacters = (RuleTable::kPatterns + 5) / 6;
constexpr std::string_view kWhitespace = " \t\r\n\v\f";

using Reading = Result<RuleStates>;

int Base64Value(char c) {
  const std::size_t at = kBase64.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// The character at the start of `text` as a message shows it.
std::string QuoteCharacter(std::string_view text) {
  return QuoteForMessage(text.substr(0, std::max<std::size_t>(Utf8SequenceLength(text), 1)), 1);
}

Reading TextAfterRule(std::string_view rest) {
  return Reading::Failure("há texto depois da regra: " + QuoteForMessage(Trim(rest)));
}

Reading ReadMap(std::string_view body) {
  // A MAP string is one word; anything after a blank is more text.
  const std::size_t blank = body.find_first_of(kWhitespace);
  const std::string_view rest = blank == std::string_view::npos ? "" : body.substr(blank);
  std::string_view digits = body.substr(0, blank);
  if (digits.size() >= 2 && digits.substr(digits.size() - 2) == "==") digits.remove_suffix(2);

  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (Base64Value(digits[i]) < 0) {
      return Reading::Failure("o caractere " + QuoteCharacter(digits.substr(i)) +
                              " da regra MAP não é de base64 (A–Z, a–z, 0–9, + e /)");
    }
  }
  if (digits.size() != kMapCharacters) {
    return Reading::Failure(std::string("a regra MAP é ") +
                            (digits.size() < kMapCharacters ? "curta" : "longa") + " demais: tem " +
                            std::to_string(digits.size()) + " caracteres de base64 em vez de " +
                            std::to_string(kMapCharacters));
  }
  if (!rest.empty()) return TextAfterRule(rest);

  RuleStates rule;
  for (int n = 0; n < RuleTable::kPatterns; ++n) {
    const int value = Base64Value(digits[static_cast<std::size_t>(n / 6)]);
    if ((value >> (5 - n % 6)) & 1) rule[static_cast<std::size_t>(GollyNeighbourhood(n))] = true;
  }
  return Reading::Success(rule);
}

// The neighbour counts written at `text[at]` onwards, for the part named `part`.
struct Counts {
  std::bitset<9> counts;
  std::optional<std::string> error;
};

Counts ReadCounts(std::string_view text, std::size_t& at, char part) {
  Counts read;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    const int count = text[at] - '0';
    if (count == 9) {
      read.error = "o dígito 9 não é uma contagem de vizinhos (são de 0 a 8)";
      return read;
    }
    if (read.counts[static_cast<std::size_t>(count)]) {
      read.error = std::string("o dígito ") + text[at] + " aparece duas vezes na parte " + part;
      return read;
    }
    read.counts[static_cast<std::size_t>(count)] = true;
  }
  return read;
}

RuleStates OuterTotalistic(const std::bitset<9>& birth, const std::bitset<9>& survival) {
  RuleStates rule;
  for (int p = 0; p < RuleTable::kPatterns; ++p) {
    const bool live = (p & 16) != 0;
    const auto neighbours =
        static_cast<std::size_t>(std::bitset<9>(static_cast<unsigned>(p & ~16)).count());
    rule[static_cast<std::size_t>(p)] = live ? survival[neighbours] : birth[neighbours];
  }
  return rule;
}

// "B3/S23", "B3S23", "S23/B3": a letter, its counts, an optional '/', the other letter and
// its counts.
Reading ReadBirthSurvival(std::string_view text) {
  std::bitset<9> parts[2];  // birth, survival
  std::size_t at = 0;
  char previous = 0;  // the letter of the part read before
  for (int i = 0; i < 2; ++i) {
    if (i == 1 && at < text.size() && text[at] == '/') ++at;
    if (at == text.size()) {
      return Reading::Failure(std::string("falta a parte ") + (previous == 'B' ? 'S' : 'B') +
                              " da regra B/S");
    }
    const char letter = Upper(text[at]);
    if (letter != 'B' && letter != 'S') {
      return Reading::Failure("o caractere " + QuoteCharacter(text.substr(at)) +
                              " não cabe na regra B/S");
    }
    if (letter == previous) {
      return Reading::Failure(std::string("a parte ") + letter +
                              " aparece duas vezes na regra B/S");
    }
    previous = letter;
    ++at;
    const Counts counts = ReadCounts(text, at, letter);
    if (counts.error) return Reading::Failure(*counts.error);
    parts[letter == 'B' ? 0 : 1] = counts.counts;
  }
  if (at < text.size()) return TextAfterRule(text.substr(at));
  return Reading::Success(OuterTotalistic(parts[0], parts[1]));
}

// "23/3": the survival counts, '/', the birth counts.
Reading ReadSurvivalBirth(std::string_view text) {
  std::size_t at = 0;
  const Counts survival = ReadCounts(text, at, 'S');
  if (survival.error) return Reading::Failure(*survival.error);
  if (at == text.size())
    return Reading::Failure("falta a barra da regra sobrevivência/nascimento (como 23/3)");
  if (text[at] != '/') {
    return Reading::Failure("o caractere " + QuoteCharacter(text.substr(at)) +
                            " não cabe na regra sobrevivência/nascimento (como 23/3)");
  }
  ++at;
  const Counts birth = ReadCounts(text, at, 'B');
  if (birth.error) return Reading::Failure(*birth.error);
  if (at < text.size()) return TextAfterRule(text.substr(at));
  return Reading::Success(OuterTotalistic(birth.counts, survival.counts));
}

}  // namespace

std::string MapRuleText(const RuleStates& rule) {
  std::string text = "MAP";
  for (std::size_t c = 0; c < kMapCharacters; ++c) {
    int value = 0;
    for (int b = 0; b < 6; ++b) {
      const int n = static_cast<int>(c) * 6 + b;
      const bool bit =
          n < RuleTable::kPatterns && rule[static_cast<std::size_t>(GollyNeighbourhood(n))];
      value = (value << 1) | (bit ? 1 : 0);
    }
    text += kBase64[static_cast<std::size_t>(value)];
  }
  return text;
}

Reading ReadRuleText(std::string_view text) {
  const std::string_view rule = Trim(text);
  if (rule.empty()) return Reading::Failure("não há regra");
  if (rule.size() >= 3 && Upper(rule[0]) == 'M' && Upper(rule[1]) == 'A' && Upper(rule[2]) == 'P')
    return ReadMap(rule.substr(3));
  const char first = Upper(rule[0]);
  if (first == 'B' || first == 'S') return ReadBirthSurvival(rule);
  if (IsDigit(first) || first == '/') return ReadSurvivalBirth(rule);
  return Reading::Failure("notação de regra desconhecida: " + QuoteForMessage(rule) +
                          " (são conhecidas MAP…, B…/S… e …/…)");
}

}  // namespace tessivo
