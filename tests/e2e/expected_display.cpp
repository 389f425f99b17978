// What the field display must show after a run: the generation step written out cell by cell,
// the tests' oracle (not the program's engine, whose faults this must not share), runs the
// given number of generations from the usual seed with a rule made of the given patterns, and the
// result is written as a binary greymap (P5) the size of the display, 255 for a dead cell and 0 for
// a live one, which ImageMagick compares with a screenshot of the window.
//
//   expected_display OUTPUT GENERATIONS [PATTERN ...]
//
// Each pattern number (0–511) flips its rule entry, as a click on its cell in the editor does,
// so a number given twice leaves its entry as it was.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "../command_line_number.h"
#include "../literal_engine.h"
#include "rule_table.h"

namespace {

constexpr int kDisplayWidth = 660;
constexpr int kDisplayHeight = 358;

// The result is read from the grid once the run is over; the changes on the way are of no use.
struct IgnoringPainter final : tessivo::FieldPainter {
  void PaintCell(int, int, std::uint8_t) override {}
  void PresentAndYield() override {}
};

using tessivo::testing::ParseNumber;

int Usage() {
  std::cerr << "usage: expected_display OUTPUT GENERATIONS [PATTERN ...]\n"
               "  writes the field display after GENERATIONS generations (0 or more) of the\n"
               "  rule whose entries PATTERN (0-511) are set, as a "
            << kDisplayWidth << " x " << kDisplayHeight << " binary greymap\n";
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3) return Usage();
  const std::optional<int> generations = ParseNumber(argv[2], 0, 1'000'000);
  if (!generations) {
    std::cerr << "expected_display: not a generation count: " << argv[2] << '\n';
    return Usage();
  }

  tessivo::RuleTable rule;
  rule.ClearRule();
  for (int i = 3; i < argc; ++i) {
    const std::optional<int> pattern = ParseNumber(argv[i], 0, tessivo::RuleTable::kPatterns - 1);
    if (!pattern) {
      std::cerr << "expected_display: not a pattern number: " << argv[i] << '\n';
      return Usage();
    }
    rule.ToggleRuleEntry(*pattern % tessivo::RuleTable::kPatternColumns,
                         *pattern / tessivo::RuleTable::kPatternColumns);
  }

  auto field = std::make_unique<tessivo::testing::LiteralField>();
  field->ResetField(kDisplayWidth, kDisplayHeight);
  IgnoringPainter painter;
  field->RunGenerations(*generations, rule, painter);

  // Display pixel (x, y) shows cell (x, y); row 0 and column 0 belong to the dead frame.
  std::vector<char> pixels;
  pixels.reserve(static_cast<std::size_t>(kDisplayWidth) * kDisplayHeight);
  for (int y = 0; y < kDisplayHeight; ++y) {
    for (int x = 0; x < kDisplayWidth; ++x) {
      pixels.push_back(static_cast<char>(field->Cell(field->SourceIndex(), x, y) != 0 ? 0 : 255));
    }
  }

  std::ofstream out(argv[1], std::ios::binary);
  out << "P5\n" << kDisplayWidth << ' ' << kDisplayHeight << "\n255\n";
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  out.close();
  if (!out) {
    std::cerr << "expected_display: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
