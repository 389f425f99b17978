#include "file_io.h"

#include <system_error>

namespace tessivo {

std::string FileNameForMessage(const std::filesystem::path& path) {
  // In C++20 this gives char8_t units, which don't convert to std::string, so the next line copies
  // them one by one, unchanged.
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  // The narrow fopen takes the ANSI code page there; the path's own wide form names any file.
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  // Widening the mode char by char is right only for ASCII, as in "rb".
  return _wfopen(path.c_str(), wideMode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

std::string SystemReason(int error, const char* fallback) {
  if (error == 0) return fallback;
  return std::generic_category().message(error);
}

#ifdef _WIN32
std::string WindowsReason(unsigned long error, const char* fallback) {
  if (error == 0) return fallback;
  // In the words errno's reasons have where there is one, so that a reason reads the same
  // whichever call met it.
  return std::system_category().default_error_condition(static_cast<int>(error)).message();
}
#endif

}  // namespace tessivo
