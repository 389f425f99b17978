#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tessivo {

// A file's name as the program's messages show it: the path in UTF-8.
std::string FileNameForMessage(const std::filesystem::path& path);

// std::fopen for a path that may hold any character, on Windows too. Sets errno on failure.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// The system's words for an errno value; `fallback` when errno says nothing.
std::string SystemReason(int error, const char* fallback);

#ifdef _WIN32
// The system's words for a Windows error code (GetLastError); `fallback` when it has none.
std::string WindowsReason(unsigned long error, const char* fallback);
#endif

}  // namespace tessivo
