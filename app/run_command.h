#pragma once

#include <ostream>

#include "command_line.h"

namespace tessivo {

// Runs the rule for the generations from the start, prints its fate and final population to
// `out`, and saves the field where asked (PNG, RLE). Returns the exit code: 0, or 2 after a
// message on `err` when a file can't be written.
int RunRule(const RunCommand& run, std::ostream& out, std::ostream& err);

}  // namespace tessivo
