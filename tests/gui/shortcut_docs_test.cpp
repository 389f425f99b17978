// The README's and the manual page's lists of shortcuts are the commands' own: each holds,
// between its markers, exactly what the command table makes. When a command changes, run
// this test with TESSIVO_WRITE_DOCS=1 in the environment: it writes the lists anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commands.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The text between the line `begin` and the line `end` of `text`; "(markers missing)" when
// either is not there.
std::string Between(const std::string& text, const std::string& begin, const std::string& end) {
  const auto first = text.find(begin + "\n");
  const auto last = text.find("\n" + end, first);
  if (first == std::string::npos || last == std::string::npos) return "(markers missing)";
  const auto start = first + begin.size() + 1;
  return text.substr(start, last + 1 - start);
}

const std::filesystem::path kSource = TESSIVO_SOURCE_DIR;

// Checks the list in `file` between the marker lines; rewrites it there when asked to.
void CheckList(const std::filesystem::path& file, const std::string& begin, const std::string& end,
               const std::string& list) {
  std::string text = FileText(file);
  const char* write = std::getenv("TESSIVO_WRITE_DOCS");
  if (write != nullptr && std::string(write) == "1") {
    const auto first = text.find(begin + "\n");
    const auto last = text.find("\n" + end, first);
    ASSERT_NE(first, std::string::npos) << file;
    ASSERT_NE(last, std::string::npos) << file;
    text.replace(first + begin.size() + 1, last + 1 - (first + begin.size() + 1), list);
    std::ofstream(file, std::ios::binary) << text;
  }
  EXPECT_EQ(Between(text, begin, end), list) << file;
}

TEST(ShortcutDocs, TheReadmesTableIsTheCommandsOwn) {
  CheckList(kSource / "README.md", "<!-- shortcuts: begin -->", "<!-- shortcuts: end -->",
            ShortcutListMarkdown());
}

TEST(ShortcutDocs, TheManualPagesListIsTheCommandsOwn) {
  CheckList(kSource / "packaging/linux/tessivo2d.1", ".\\\" shortcuts: begin",
            ".\\\" shortcuts: end", ShortcutListManPage());
}

}  // namespace
