#include "statistics_form.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "fate.h"
#include "file_dialog.h"
#include "form_description.h"
#include "safe_file_writer.h"
#include "settings.h"
#include "stats_csv.h"
#include "window_placement.h"

namespace {

// Where the plot lies; the ticks' numbers go right of it and below it.
constexpr int kPlotLeft = 12;
constexpr int kPlotTop = 78;
constexpr int kPlotWidth = 460;
constexpr int kPlotHeight = 220;
constexpr int kTickLabelWidth = 70;
constexpr int kTickLabelHeight = 13;
// About half a digit's width and height in the window's font: labels can't be centred on a
// point, so they start this far before it.
constexpr int kHalfDigitWidth = 3;
constexpr int kHalfLineHeight = 6;

constexpr const char* kLogarithmicSetting = "estatisticas.logaritmica";

TFormDescription<TStatisticsForm> Describe() {
  constexpr int kRight = kPlotLeft + kPlotWidth;
  constexpr int kBelow = kPlotTop + kPlotHeight;
  return {.style = {.Caption = "Estatísticas",
                    .ClientWidth = 560,
                    .ClientHeight = 376,
                    .BorderStyle = bsSingle,
                    .BorderIcons = biSystemMenu | biMinimize,
                    .Color = clBtnFace,
                    .Font = {.Name = "MS Sans Serif", .Height = -11, .Color = clWindowText}},
          .position = poDesigned,
          .onKeyDown = &TStatisticsForm::FormKeyDown,
          .controls = {
              {.member = &TStatisticsForm::GenerationLabel,
               .name = "GenerationLabel",
               .bounds = Bounds(12, 10, 130, 13)},
              {.member = &TStatisticsForm::LiveLabel,
               .name = "LiveLabel",
               .bounds = Bounds(150, 10, 130, 13)},
              {.member = &TStatisticsForm::ChangedLabel,
               .name = "ChangedLabel",
               .bounds = Bounds(290, 10, 130, 13)},
              {.member = &TStatisticsForm::FateLabel,
               .name = "FateLabel",
               .bounds = Bounds(12, 30, 400, 13)},
              {.member = &TStatisticsForm::LiveKey,
               .name = "LiveKey",
               .bounds = Bounds(12, 61, 18, 3),
               .penColor = kLiveLineColor,
               .brushColor = kLiveLineColor},
              {.member = &TStatisticsForm::LiveKeyLabel,
               .name = "LiveKeyLabel",
               .bounds = Bounds(34, 56, 50, 13),
               .text = "Vivas"},
              {.member = &TStatisticsForm::ChangedKey,
               .name = "ChangedKey",
               .bounds = Bounds(90, 61, 18, 3),
               .penColor = kChangedLineColor,
               .brushColor = kChangedLineColor},
              {.member = &TStatisticsForm::ChangedKeyLabel,
               .name = "ChangedKeyLabel",
               .bounds = Bounds(112, 56, 60, 13),
               .text = "Mudaram"},
              {.member = &TStatisticsForm::CellsAxisLabel,
               .name = "CellsAxisLabel",
               .bounds = Bounds(kRight + 6, 56, kTickLabelWidth, 13),
               .text = "Células"},
              {.member = &TStatisticsForm::Plot,
               .name = "Plot",
               .bounds = Bounds(kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight),
               .accessibleName = "Gráfico de células por geração"},
              {.member = &TStatisticsForm::GenerationAxisLabel,
               .name = "GenerationAxisLabel",
               .bounds = Bounds(kPlotLeft + kPlotWidth / 2 - 20, kBelow + 20, 60, 13),
               .text = "Geração"},
              {.member = &TStatisticsForm::LogarithmicBox,
               .name = "LogarithmicBox",
               .bounds = Bounds(12, 344, 160, 17),
               .text = "Escala logarítmica",
               .tabOrder = 0,
               .tabStop = true,
               .onClick = &TStatisticsForm::LogarithmicBoxClick},
              {.member = &TStatisticsForm::SaveButton,
               .name = "SaveButton",
               .bounds = Bounds(452, 340, 96, 25),
               .text = "Salvar dados…",
               .tabOrder = 1,
               .tabStop = true,
               .onClick = &TStatisticsForm::SaveButtonClick},
          }};
}

// Tells two series apart that agree in their length and their last counts, as two runs of the
// same length that end alike.
std::uint64_t Digest(std::span<const tessivo::GenerationCounts> points) {
  std::uint64_t digest = 0xCBF29CE484222325u;
  const auto mix = [&digest](std::uint64_t value) { digest = (digest ^ value) * 0x100000001B3u; };
  for (const tessivo::GenerationCounts& point : points) {
    mix(static_cast<std::uint64_t>(point.generation));
    mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(point.live)) << 32 |
        static_cast<std::uint32_t>(point.changed));
  }
  return digest;
}

}  // namespace

TStatisticsForm::TStatisticsForm(TForm& owner) : TForm("StatisticsForm", &owner) {
  BuildForm(*this, Describe());
  MakeTickLabels();
  LogarithmicBox->SetChecked(TSettings().ReadBool(kLogarithmicSetting, false));
  SaveButton->SetEnabled(false);
  ShowCounts({}, {});
  Redraw();
  Loaded();
}

void TStatisticsForm::MakeTickLabels() {
  const auto make = [this](const std::string& name) {
    auto label = std::make_unique<TLabel>(name, *this);
    TLabel* made = label.get();
    Adopt(std::move(label));
    return made;
  };
  for (int k = 0; k < kMostGenerationTicks; ++k) {
    generationTicks_.push_back(make("GenerationTick" + std::to_string(k)));
  }
  for (int k = 0; k < kMostCellTicks; ++k) {
    cellTicks_.push_back(make("CellTick" + std::to_string(k)));
  }
}

void TStatisticsForm::ShowBeside() {
  ShowBesideOwner(*this);
}

void TStatisticsForm::Refresh(const tessivo::RunStatistics& statistics) {
  statistics_ = &statistics;
  if (!SaveButton->Enabled()) SaveButton->SetEnabled(true);
  const std::span<const tessivo::GenerationCounts> points = statistics.Series().Points();
  const Shown now{.latest = statistics.Latest(),
                  .fate = statistics.CurrentFate(),
                  .points = points.size(),
                  .stride = statistics.Series().Stride(),
                  .digest = Digest(points),
                  .logarithmic = LogarithmicBox->Checked()};
  if (shown_ == now) return;
  shown_ = now;
  ShowCounts(now.latest, now.fate);
  Redraw();
}

void TStatisticsForm::ShowCounts(const tessivo::GenerationCounts& latest,
                                 const tessivo::Fate& fate) {
  GenerationLabel->ShowText("Geração: " + std::to_string(latest.generation));
  LiveLabel->ShowText("Vivas: " + std::to_string(latest.live));
  ChangedLabel->ShowText("Mudaram: " + std::to_string(latest.changed));
  FateLabel->ShowText("Destino: " + tessivo::FateText(fate));
}

void TStatisticsForm::Redraw() {
  PlotData data;
  if (statistics_ != nullptr) data = {statistics_->Series().Points(), statistics_->Latest()};
  const bool logarithmic = LogarithmicBox->Checked();
  axes_ = PlotSeries(*Plot->Picture(), data, logarithmic);
  if (shown_) shown_->logarithmic = logarithmic;
  PlaceTickLabels();
  Plot->SetAccessibleDescription("Vivas (linha preta) e mudaram (linha laranja), da geração " +
                                 std::to_string(axes_.generations.Lowest()) + " à " +
                                 std::to_string(axes_.generations.Highest()) + "; células de 0 a " +
                                 std::to_string(axes_.cells.Highest()) +
                                 (logarithmic ? ", escala logarítmica" : ""));
}

void TStatisticsForm::PlaceTickLabels() {
  const std::vector<std::int64_t>& generations = axes_.generations.ticks;
  for (std::size_t k = 0; k < generationTicks_.size(); ++k) {
    TLabel& label = *generationTicks_[k];
    if (k >= generations.size()) {
      label.ShowText("");
      continue;
    }
    const std::string text = TickText(generations[k]);
    const int x = kPlotLeft + PlotX(kPlotWidth, axes_.generations, generations[k]) -
                  kHalfDigitWidth * static_cast<int>(text.size());
    label.SetBounds(
        Bounds(std::max(x, 0), kPlotTop + kPlotHeight + 4, kTickLabelWidth, kTickLabelHeight));
    label.ShowText(text);
  }
  const std::vector<std::int64_t>& cells = axes_.cells.ticks;
  for (std::size_t k = 0; k < cellTicks_.size(); ++k) {
    TLabel& label = *cellTicks_[k];
    if (k >= cells.size()) {
      label.ShowText("");
      continue;
    }
    const int y = kPlotTop + PlotY(kPlotHeight, axes_.cells, cells[k]) - kHalfLineHeight;
    label.SetBounds(Bounds(kPlotLeft + kPlotWidth + 6, y, kTickLabelWidth, kTickLabelHeight));
    label.ShowText(TickText(cells[k]));
  }
}

void TStatisticsForm::LogarithmicBoxClick() {
  TSettings().WriteBool(kLogarithmicSetting, LogarithmicBox->Checked());
  Redraw();
}

void TStatisticsForm::SaveButtonClick() {
  if (statistics_ == nullptr) return;
  TSaveDialog dialog;
  dialog.Request.Title = "Salvar dados";
  dialog.Request.Filters = {{"Dados CSV", "*.csv"}};
  dialog.Request.DefaultExt = "csv";
  if (!dialog.Execute(*this)) return;
  const std::string csv = tessivo::StatisticsCsv(statistics_->Series(), statistics_->Latest());
  const tessivo::Result<void> written = tessivo::WriteFileSafely(dialog.FileName(), csv);
  if (!written) throw std::runtime_error(written.Error());
}

// Esc hides the window; the main window's shortcuts (Ctrl+I, F5, F6…) work from here too, as
// they would from a tool window of its own.
void TStatisticsForm::FormKeyDown(TKey key, TShiftState shift) {
  if (key == vkEscape && shift == 0) {
    Hide();
    return;
  }
  if (Owner() != nullptr) Owner()->KeyDown(key, shift);
}
