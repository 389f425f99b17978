#pragma once

#include <cstdint>
#include <filesystem>

#include "result.h"
#include "rle_writer.h"
#include "rule_table.h"

namespace tessivo {

// The largest file a rule is read from.
constexpr std::uintmax_t kRuleFileLimit = 1024 * 1024;

// Reads the rule of an RLE file or of a text file that holds a rule string (see
// ReadRuleFromText). A failure reads "Não foi possível abrir ⟨file⟩: ⟨reason⟩": the system's
// reason, a file over 1 MiB, not text, without a rule, or with a bad one.
Result<RuleStates> ReadRuleFile(const std::filesystem::path& path);

// Saves the rule and the field as RLE (see RleText), safely (see WriteFileSafely).
Result<void> SaveRleFile(const std::filesystem::path& path, const RuleStates& rule,
                         const LiveCells& isLive);

}  // namespace tessivo
