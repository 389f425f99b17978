// A whole run through the window ("Executar": the status line, the seed, the painter writing
// each row's changes into the display's picture, the waiting messages at every yield and a
// repaint once a frame of the screen) against the engine alone doing the same generations
// with a painter that only writes the pixels the same way, for every row kernel. The ratio
// is what the window adds. Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise: run
// it under xvfb-run with QT_QPA_PLATFORM=xcb for a real X server.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "bench_rules.h"
#include "cell_field.h"
#include "changed_pixels.h"
#include "instruction_sets.h"
#include "test_driver.h"
#include "time_collector.h"

namespace tessivo::bench {
namespace {

// From the seed: the random rule needs 400 generations to fill the field.
int Generations(BenchRule which) {
  return which == BenchRule::kRandom85 ? 400 : 100;
}

void CountCells(benchmark::State& state, BenchRule which) {
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * Generations(which) * kCellsPerGeneration,
      benchmark::Counter::kIsRate);
}

// Sets the window's rule by clicking the editor, as a user would.
void ClickRule(TForm1& form, const RuleTable& rule) {
  for (int p = 0; p < RuleTable::kPatterns; ++p) {
    if (rule.NextState(p) != form.Rule().NextState(p)) {
      form.Image2MouseDown(mbLeft, 0, 5 * (p % 32) + 1, 5 * (p / 32) + 1);
    }
  }
}

// The window's runs use the kernel TESSIVO_ROW_KERNEL names.
void UseKernelEverywhere(const InstructionSet& set) {
  const std::string name(set.name);
#ifdef _WIN32
  _putenv_s("TESSIVO_ROW_KERNEL", name.c_str());
#else
  setenv("TESSIVO_ROW_KERNEL", name.c_str(), 1);
#endif
}

void WholeWindowRun(benchmark::State& state, BenchRule which, InstructionSet set) {
  UseKernelEverywhere(set);
  auto form = std::make_unique<TForm1>();
  form->Loaded();
  form->Show();
  Application->ProcessMessages();
  ClickRule(*form, MakeRule(which));
  form->Edit1->SetText(std::to_string(Generations(which)));
  for (auto _ : state) {
    form->BitBtn1->Click();
    Application->ProcessMessages();  // the rows painted after the last yield
  }
  CountCells(state, which);
}

void EngineAlone(benchmark::State& state, BenchRule which, InstructionSet set) {
  const RuleTable rule = MakeRule(which);
  auto field = std::make_unique<CellField>();
  field->UseRowKernel(set.rowKernel);
  // The pixel writer of the same instruction set, as the window's painter would pick.
  ImageRowPainter painter(set.changedPixelWriter);
  for (auto _ : state) {
    field->ResetField(kMaxFieldWidth, kMaxFieldHeight);
    field->RunGenerations(Generations(which), rule, painter);
    benchmark::ClobberMemory();
  }
  CountCells(state, which);
}

// What a run of no generations costs: reading the count, the status line, the cursor, the
// field reset, the display painted white and brought to the screen, the first yield and the
// end. Every run pays it once, however long it is.
void RunOfNothing(benchmark::State& state) {
  auto form = std::make_unique<TForm1>();
  form->Loaded();
  form->Show();
  Application->ProcessMessages();
  form->Edit1->SetText("0");
  for (auto _ : state) {
    form->BitBtn1->Click();
    Application->ProcessMessages();
  }
}

// What one yield costs the window with nothing to draw, and with the 50 rows a generation
// changes between two yields to bring to the screen: the floor under a whole run's cost.
void YieldAlone(benchmark::State& state, bool repaintRows) {
  auto form = std::make_unique<TForm1>();
  form->Loaded();
  form->Show();
  Application->ProcessMessages();
  TBitmap& display = *form->Image1->Picture();
  int band = 0;
  for (auto _ : state) {
    if (repaintRows) {
      const int top = 1 + 50 * (band++ % 7);
      display.RowsModified(top, top + 49);
    }
    Application->ProcessMessages();
  }
}

std::string Name(const char* what, const InstructionSet& set, BenchRule which) {
  return std::string(what) + "_" + std::string(set.name) + "/" + RuleName(which);
}

void PrintRatios(const TimeCollector& times) {
  std::printf("\nwhole window run / engine alone with painting (CPU time, %s):\n", times.Basis());
  std::printf("%-12s %-16s %8s\n", "kernel", "rule", "ratio");
  for (const InstructionSet& set : AvailableInstructionSets()) {
    for (BenchRule which : kBenchRules) {
      const double window = times.Time(Name("window_run", set, which));
      const double engine = times.Time(Name("engine_painting", set, which));
      if (window <= 0 || engine <= 0) continue;
      std::printf("%-12.*s %-16s %7.2fx\n", static_cast<int>(set.name.size()), set.name.data(),
                  RuleName(which), window / engine);
    }
  }
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  using namespace tessivo::bench;
  TestDriver::PrepareEnvironment();
  benchmark::Initialize(&argc, argv);
  TApplication application(argc, argv);
  Application->Initialize();
  for (const tessivo::InstructionSet& set : tessivo::AvailableInstructionSets()) {
    for (BenchRule which : kBenchRules) {
      benchmark::RegisterBenchmark(Name("engine_painting", set, which).c_str(), EngineAlone, which,
                                   set)
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(Name("window_run", set, which).c_str(), WholeWindowRun, which,
                                   set)
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::RegisterBenchmark("window_run_of_nothing", RunOfNothing)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("yield/nothing_to_draw", YieldAlone, false);
  benchmark::RegisterBenchmark("yield/repaint_50_rows", YieldAlone, true);
  TimeCollector times;
  benchmark::RunSpecifiedBenchmarks(&times);
  PrintRatios(times);
  benchmark::Shutdown();
  return 0;
}
