#include "rule_file.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "file_io.h"
#include "rule_reader.h"
#include "safe_file_writer.h"

namespace tessivo {
namespace {

// The file's bytes, at most `limit` + 1 of them, so that a file that grew since its size was
// asked for is still caught; the system's reason on a failure.
Result<std::string> ReadAtMost(const std::filesystem::path& path, std::uintmax_t limit) {
  errno = 0;
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) return Result<std::string>::Failure(SystemReason(errno, "erro ao abrir"));
  std::string bytes(static_cast<std::size_t>(limit) + 1, '\0');
  errno = 0;
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0;
  const int error = errno;
  std::fclose(file);
  if (failed) return Result<std::string>::Failure(SystemReason(error, "erro de leitura"));
  bytes.resize(read);
  return Result<std::string>::Success(std::move(bytes));
}

}  // namespace

Result<RuleStates> ReadRuleFile(const std::filesystem::path& path) {
  const auto failure = [&](const std::string& reason) {
    return Result<RuleStates>::Failure("Não foi possível abrir " + FileNameForMessage(path) + ": " +
                                       reason);
  };
  const std::string tooLarge = "o arquivo tem mais de 1 MiB";
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return failure(error.message());
  if (size > kRuleFileLimit) return failure(tooLarge);
  const Result<std::string> bytes = ReadAtMost(path, kRuleFileLimit);
  if (!bytes) return failure(bytes.Error());
  if (bytes.Value().size() > kRuleFileLimit) return failure(tooLarge);
  const Result<RuleStates> rule = ReadRuleFromText(bytes.Value());
  if (!rule) return failure(rule.Error());
  return rule;
}

Result<void> SaveRleFile(const std::filesystem::path& path, const RuleStates& rule,
                         const LiveCells& isLive) {
  return WriteFileSafely(path, RleText(rule, isLive));
}

}  // namespace tessivo
