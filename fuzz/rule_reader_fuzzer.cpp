// Any bytes, from a file or the clipboard, give a rule or a clear error, never a crash: read
// as a whole text (an RLE file, a rule file) and as a rule string alone. A rule read comes
// back the same through its MAP string and through its name, and an error is a message fit
// to show: not empty and valid UTF-8, whatever bytes it quotes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rule_name.h"
#include "rule_reader.h"
#include "rule_text.h"
#include "text_quote.h"

namespace {

using tessivo::Result;
using tessivo::RuleStates;

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = tessivo::Utf8SequenceLength(text);
    if (length == 0) return false;
    text.remove_prefix(length);
  }
  return true;
}

void Check(const Result<RuleStates>& read) {
  if (read.Ok()) {
    const Result<RuleStates> again = tessivo::ReadRuleText(tessivo::MapRuleText(read.Value()));
    if (!again.Ok() || again.Value() != read.Value()) std::abort();
    const Result<RuleStates> named = tessivo::ReadRuleText(tessivo::RuleName(read.Value()));
    if (!named.Ok() || named.Value() != read.Value()) std::abort();
  } else if (read.Error().empty() || !IsUtf8(read.Error())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // No folders: a rule the bytes name is not looked for on the disk.
  const Result<tessivo::RuleReading> read = tessivo::ReadRuleFromText(bytes, {});
  if (read.Ok()) {
    Check(Result<RuleStates>::Success(read.Value().rule));
    if (!IsUtf8(read.Value().note)) std::abort();
  } else {
    Check(Result<RuleStates>::Failure(read.Error()));
  }
  Check(tessivo::ReadRuleText(bytes));
  return 0;
}
