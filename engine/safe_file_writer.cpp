#include "safe_file_writer.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include "file_io.h"

namespace tessivo {
namespace {

// A name beside the target that no file has, and that no other writer will pick.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
  static std::mt19937_64 names{std::random_device{}()};
  for (;;) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string.
    std::filesystem::path candidate = target;
    candidate += ".";
    candidate += std::to_string(names());
    candidate += ".tmp";
    std::error_code error;
    if (!std::filesystem::exists(candidate, error)) return candidate;
  }
}

// Writes the whole of `contents` to a new file at `path`; the system's reason on a failure.
Result<void> WriteNewFile(const std::filesystem::path& path, std::string_view contents) {
  errno = 0;
  std::FILE* file = OpenFile(path, "wb");
  if (file == nullptr) return Result<void>::Failure(SystemReason(errno, "erro ao criar o arquivo"));
  errno = 0;
  const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size() &&
                       std::fflush(file) == 0;
  const int writeError = errno;
  errno = 0;
  const bool closed = std::fclose(file) == 0;
  const int closeError = errno;
  if (!written) return Result<void>::Failure(SystemReason(writeError, "erro de escrita"));
  if (!closed) return Result<void>::Failure(SystemReason(closeError, "erro de escrita"));
  return Result<void>::Success();
}

}  // namespace

Result<void> WriteFileSafely(const std::filesystem::path& target, std::string_view contents) {
  const auto failure = [&](const std::string& reason) {
    return Result<void>::Failure("Não foi possível salvar " + FileNameForMessage(target) + ": " +
                                 reason);
  };
  const std::filesystem::path temporary = TemporaryBeside(target);
  const Result<void> written = WriteNewFile(temporary, contents);
  std::error_code error;
  if (written) std::filesystem::rename(temporary, target, error);
  if (!written || error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return failure(written ? SystemReason(error) : written.Error());
  }
  return Result<void>::Success();
}

}  // namespace tessivo
