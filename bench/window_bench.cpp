// A whole run through the window ("Executar" on the offscreen platform: the status line, the
// seed, the painter writing into the display's picture, a repaint and the waiting messages
// at every yield) against the engine alone doing the same generations with a painter that
// only writes the pixels. The ratio is what the window adds.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Unit1.h"
#include "application.h"
#include "bench_rules.h"
#include "cell_field.h"

namespace tessivo::bench {
namespace {

// From the seed: the random rule needs 400 generations to fill the field.
int Generations(BenchRule which) {
  return which == BenchRule::kRandom85 ? 400 : 100;
}

// Sets the window's rule by clicking the editor, as a user would.
void ClickRule(TForm1& form, const RuleTable& rule) {
  for (int p = 0; p < RuleTable::kPatterns; ++p) {
    if (rule.NextState(p) != form.Rule().NextState(p)) {
      form.Image2MouseDown(mbLeft, 0, 5 * (p % 32) + 1, 5 * (p / 32) + 1);
    }
  }
}

void WholeWindowRun(benchmark::State& state, BenchRule which) {
  auto form = std::make_unique<TForm1>();
  form->Loaded();
  form->Show();
  Application->ProcessMessages();
  ClickRule(*form, MakeRule(which));
  form->Edit1->SetText(std::to_string(Generations(which)));
  for (auto _ : state) {
    form->BitBtn1->click();
    Application->ProcessMessages();  // the rows painted after the last yield
  }
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * Generations(which) * kCellsPerGeneration,
      benchmark::Counter::kIsRate);
}

void EngineAlone(benchmark::State& state, BenchRule which) {
  const RuleTable rule = MakeRule(which);
  auto field = std::make_unique<CellField>();
  ImageBufferPainter painter;
  for (auto _ : state) {
    field->ResetField(kMaxFieldWidth, kMaxFieldHeight);
    field->RunGenerations(Generations(which), rule, painter);
    benchmark::ClobberMemory();
  }
  state.counters["cells/s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * Generations(which) * kCellsPerGeneration,
      benchmark::Counter::kIsRate);
}

}  // namespace
}  // namespace tessivo::bench

int main(int argc, char** argv) {
  using namespace tessivo::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  TApplication application(argc, argv);
  Application->Initialize();
  for (BenchRule which : {BenchRule::kAllZero, BenchRule::kRandom85, BenchRule::kOnlyPatternZero}) {
    const std::string rule = RuleName(which);
    benchmark::RegisterBenchmark(("engine_painting/" + rule).c_str(), EngineAlone, which)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("window_run/" + rule).c_str(), WholeWindowRun, which)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
