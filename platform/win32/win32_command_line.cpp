// The command line on Win32, split as the C runtime splits it, from its UTF-16 form: a path
// with characters outside the system's code page arrives intact, which the narrow argv of
// main would not carry.

#include "native.h"
#include "win32_api.h"
// After windows.h.
#include <shellapi.h>

std::vector<std::filesystem::path> native::CommandLine() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {};
  std::vector<std::filesystem::path> line;
  line.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) line.emplace_back(std::wstring(arguments[i]));
  LocalFree(arguments);
  return line;
}
