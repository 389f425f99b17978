#pragma once

#include <string_view>

#include "result.h"
#include "rule_table.h"

namespace tessivo {

// Takes the rule out of a text, a file's or the clipboard's: the "rule =" of an RLE header,
// or, in any other text, its first line that is neither blank nor a "#" comment, which must
// be a rule string alone (see ReadRuleText). What follows a ':' in the rule is another
// program's topology and is ignored. Only the rule is read: an RLE file's cells are not.
//
// A failure says why, in Portuguese, starting in lower case: text that is not text (control
// characters other than tabs and line ends), text without a rule, or a bad rule.
Result<RuleStates> ReadRuleFromText(std::string_view text);

}  // namespace tessivo
