// How long judging a rule takes here, against what a script driving Golly pays for the same
// rule: one bgolly process per rule (as a search script would start it), running the rule's
// MAP string on the bounded plane :P659,357 from the same centre cell for the same
// generations. Golly's time is the whole process, as a script sees it; ours is RuleJudge::Judge
// on one thread, and also the plain run of every generation without the judge's early stop.
// The ratio is printed at the end (target: judging at least 20 times faster per rule). Without
// bgolly on the PATH it says so and ends.
//
// Usage: golly_judge_comparison [RULES [GENERATIONS]]  (default 16 rules, 1000 generations)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cell_field.h"
#include "rule_candidates.h"
#include "rule_file.h"
#include "rule_judge.h"
#include "rule_table.h"
#include "start_state.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

fs::path FindOnPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / name;
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return {};
}

struct NoPainter {
  void PaintRow(int, const std::uint8_t*, const std::uint64_t*, int) {}
  void PresentAndYield() {}
};

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tessivo;
  const int rules = argc > 1 ? std::atoi(argv[1]) : 16;
  const int generations = argc > 2 ? std::atoi(argv[2]) : 1000;
  const fs::path bgolly = FindOnPath("bgolly");
  if (bgolly.empty()) {
    std::printf("SKIPPED: bgolly (Debian's golly) is not on the PATH\n");
    return 0;
  }
  // Random rules from sparse to dense, as a search draws them; pattern 0 off, since Golly
  // computes a rule that is born from nothing otherwise on a bounded plane.
  std::vector<RuleStates> batch;
  for (int i = 0; i < rules; ++i) {
    CandidateRecipe recipe;
    recipe.densityPercent = 10 + (60 * i) / std::max(rules - 1, 1);
    RuleStates rule = CandidateRule(recipe, 2024, static_cast<std::uint64_t>(i));
    rule[0] = false;
    batch.push_back(rule);
  }
  const fs::path folder =
      fs::temp_directory_path() / ("tessivo-golly-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);

  // Golly: the files written first, then only the processes timed.
  std::vector<fs::path> inputs;
  for (int i = 0; i < rules; ++i) {
    CellField field;
    field.ResetField(kMaxFieldWidth, kMaxFieldHeight);
    inputs.push_back(folder / ("rule-" + std::to_string(i) + ".rle"));
    if (!SaveRleFile(inputs.back(), batch[static_cast<std::size_t>(i)],
                     [&](int x, int y) { return field.Cell(x, y) != 0; })) {
      std::printf("could not write %s\n", inputs.back().string().c_str());
      return 1;
    }
  }
  const auto golly = Clock::now();
  for (int i = 0; i < rules; ++i) {
    std::ostringstream line;
    line << '"' << bgolly.string() << "\" -q -q -m " << generations << " -o \""
         << (folder / ("out-" + std::to_string(i) + ".rle")).string() << "\" \""
         << inputs[static_cast<std::size_t>(i)].string() << "\" > /dev/null 2>&1";
    if (std::system(line.str().c_str()) != 0) {
      std::printf("bgolly failed: %s\n", line.str().c_str());
      return 1;
    }
  }
  const double gollySeconds = Seconds(Clock::now() - golly);

  RuleJudge judge;
  const StartState centre;
  const auto judging = Clock::now();
  std::int64_t computed = 0;
  for (const RuleStates& rule : batch) computed += judge.Judge(rule, centre, generations).computed;
  const double judgeSeconds = Seconds(Clock::now() - judging);

  CellField field;
  NoPainter painter;
  const auto plain = Clock::now();
  for (const RuleStates& rule : batch) {
    RuleTable table;
    table.AssignPatterns(rule, {});
    field.ResetField(kMaxFieldWidth, kMaxFieldHeight);
    field.RunGenerations(generations, table, painter);
  }
  const double plainSeconds = Seconds(Clock::now() - plain);
  fs::remove_all(folder);

  std::printf("%d rules, %d generations each, from the centre cell on the 660 x 358 field\n", rules,
              generations);
  std::printf("bgolly, one process a rule:   %8.2f ms a rule\n", 1000 * gollySeconds / rules);
  std::printf("RuleJudge::Judge:             %8.2f ms a rule (%.0f generations computed of %d)\n",
              1000 * judgeSeconds / rules, static_cast<double>(computed) / rules, generations);
  std::printf("every generation, no judging: %8.2f ms a rule\n", 1000 * plainSeconds / rules);
  const double ratio = judgeSeconds > 0 ? gollySeconds / judgeSeconds : 0;
  std::printf(
      "judging is %.1fx as fast as bgolly a rule (target >= 20x: %s); the plain run "
      "%.1fx\n",
      ratio, ratio >= 20 ? "met" : "MISSED", plainSeconds > 0 ? gollySeconds / plainSeconds : 0.0);
  return 0;
}
