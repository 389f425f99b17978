#pragma once

#include <optional>

namespace tessivo {

// Runs the command the arguments give (see command_line.h), printing to the standard output
// and error, and returns its exit code: 0, or 2 after a message for bad arguments or any
// failure. No value when the arguments ask for the window, which the caller then opens.
std::optional<int> RunCommandLine(int argc, char* argv[]);

}  // namespace tessivo
