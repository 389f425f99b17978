// Any bytes read as a Golly rule file give a two-state rule or a clear error; a rule read
// comes back the same through its MAP string. The whole pattern reader, which reaches every
// container and the rule files it names, runs on the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pattern_file.h"
#include "reader_checks.h"
#include "rule_table_file.h"
#include "rule_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tessivo::Result<tessivo::RuleStates> rule = tessivo::ReadGollyRuleFile(bytes);
  tessivo::fuzzing::CheckError(rule);
  if (rule.Ok()) {
    const auto again = tessivo::ReadRuleText(tessivo::MapRuleText(rule.Value()));
    if (!again.Ok() || again.Value() != rule.Value()) std::abort();
  }
  const tessivo::PatternLimits limits{659, 357};
  const tessivo::Result<tessivo::Pattern> pattern = tessivo::ReadPatternFromText(bytes, limits, {});
  tessivo::fuzzing::CheckError(pattern);
  if (pattern.Ok()) {
    if (!tessivo::fuzzing::IsUtf8(pattern.Value().ruleProblem) ||
        !tessivo::fuzzing::IsUtf8(pattern.Value().note))
      std::abort();
    if (pattern.Value().rule.has_value() == !pattern.Value().ruleProblem.empty()) std::abort();
  }
  return 0;
}
