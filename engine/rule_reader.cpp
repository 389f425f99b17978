#include "rule_reader.h"

#include "rule_text.h"

namespace tessivo {
namespace {

using Reading = Result<RuleStates>;

constexpr std::string_view kBlanks = " \t\r\v\f";

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsText(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\v' &&
         byte != '\f') ||
        byte == 0x7F)
      return false;
  }
  return true;
}

// Golly's RLE header, "x = 659, y = 357, rule = MAP…:P659,357": the line starts with "x"
// followed by a blank or "=".
bool IsRleHeader(std::string_view line) {
  return line.size() >= 2 && line[0] == 'x' &&
         (line[1] == ' ' || line[1] == '\t' || line[1] == '=');
}

// The rule string, without the topology that may follow a ':'.
Reading ReadRuleString(std::string_view rule) {
  return ReadRuleText(rule.substr(0, rule.find(':')));
}

Reading ReadRleHeader(std::string_view header) {
  // Comma-separated "key = value" items; a rule string holds no comma, its topology ends it.
  while (!header.empty()) {
    const std::size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    if (TrimBlanks(item.substr(0, equals)) == "rule") {
      // "P659,357": the comma split the plane's size off; it was after the ':' anyway.
      return ReadRuleString(item.substr(equals + 1));
    }
  }
  return Reading::Failure("o cabeçalho RLE não tem regra (rule = …)");
}

}  // namespace

Reading ReadRuleFromText(std::string_view text) {
  if (!IsText(text)) return Reading::Failure("não é um arquivo de texto");
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line[0] == '#') continue;
    if (IsRleHeader(line)) return ReadRleHeader(line);
    return ReadRuleString(line);
  }
  return Reading::Failure("não há regra");
}

}  // namespace tessivo
