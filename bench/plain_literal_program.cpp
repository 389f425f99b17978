// The plain program that the whole window is measured against: the generation step written
// out cell by cell (the tests' literal field), from the usual seed, each change written to a
// pixel of a 660 × 358 picture of 32-bit pixels in memory. No window, no screen: the painter's
// yield does nothing. It times itself from the seed to the end of the last generation, with
// the steady clock, and prints
//
//   seconds S        the time of the run
//   changes C        how many pixels were written on the way
//   live L           how many cells are live at the end
//
//   plain_literal_program [--image FILE] GENERATIONS [PATTERN ...]
//
// Each pattern number (0–511) flips its rule entry, as a click on its cell in the editor does,
// so a number given twice leaves its entry as it was. With --image the final picture is also
// written as a binary greymap (P5), 0 for a live cell and 255 for a dead one, the way a
// screenshot of the field display shows it.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/command_line_number.h"
#include "../tests/literal_engine.h"
#include "rule_table.h"

namespace {

constexpr int kWidth = 660;
constexpr int kHeight = 358;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Writes every change into the picture; there is nothing to present and nothing to yield to.
class PicturePainter final : public tessivo::FieldPainter {
 public:
  explicit PicturePainter(std::vector<std::uint32_t>& pixels) : pixels_(pixels) {}

  void PaintCell(int x, int y, std::uint8_t state) override {
    pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] =
        state != 0 ? kBlack : kWhite;
    ++changes_;
  }
  void PresentAndYield() override {}

  std::uint64_t Changes() const { return changes_; }

 private:
  std::vector<std::uint32_t>& pixels_;
  std::uint64_t changes_ = 0;
};

using tessivo::testing::ParseNumber;

int Usage() {
  std::cerr << "usage: plain_literal_program [--image FILE] GENERATIONS [PATTERN ...]\n"
               "  runs GENERATIONS generations of the rule whose entries PATTERN (0-511) are\n"
               "  set, cell by cell, into a "
            << kWidth << " x " << kHeight << " picture in memory, and prints the seconds it took\n";
  return 2;
}

bool WriteGreymap(const std::string& path, const std::vector<std::uint32_t>& pixels) {
  std::vector<char> grey(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    grey[i] = static_cast<char>(pixels[i] == kBlack ? 0 : 255);
  }
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << kWidth << ' ' << kHeight << "\n255\n";
  out.write(grey.data(), static_cast<std::streamsize>(grey.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char* argv[]) {
  int next = 1;
  std::string imagePath;
  if (next < argc && std::string_view(argv[next]) == "--image") {
    if (next + 1 >= argc) return Usage();
    imagePath = argv[next + 1];
    next += 2;
  }
  if (next >= argc) return Usage();
  const std::optional<int> generations = ParseNumber(argv[next], 0, 1'000'000);
  if (!generations) {
    std::cerr << "plain_literal_program: not a generation count: " << argv[next] << '\n';
    return Usage();
  }

  tessivo::RuleTable rule;
  rule.ClearRule();
  for (int i = next + 1; i < argc; ++i) {
    const std::optional<int> pattern = ParseNumber(argv[i], 0, tessivo::RuleTable::kPatterns - 1);
    if (!pattern) {
      std::cerr << "plain_literal_program: not a pattern number: " << argv[i] << '\n';
      return Usage();
    }
    rule.ToggleRuleEntry(*pattern % tessivo::RuleTable::kPatternColumns,
                         *pattern / tessivo::RuleTable::kPatternColumns);
  }

  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  auto field = std::make_unique<tessivo::testing::LiteralField>();
  PicturePainter painter(pixels);

  // The clock covers what the window does after a click: a white picture with the seed, then
  // the generations.
  const auto start = std::chrono::steady_clock::now();
  field->ResetField(kWidth, kHeight);
  std::fill(pixels.begin(), pixels.end(), kWhite);
  pixels[static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2] = kBlack;
  field->RunGenerations(*generations, rule, painter);
  const auto end = std::chrono::steady_clock::now();

  std::uint64_t live = 0;
  for (const std::uint32_t pixel : pixels) live += pixel == kBlack ? 1 : 0;

  std::printf(
      "seconds %.6f\nchanges %llu\nlive %llu\n", std::chrono::duration<double>(end - start).count(),
      static_cast<unsigned long long>(painter.Changes()), static_cast<unsigned long long>(live));

  if (!imagePath.empty() && !WriteGreymap(imagePath, pixels)) {
    std::cerr << "plain_literal_program: cannot write " << imagePath << '\n';
    return 1;
  }
  return 0;
}
