#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "button.h"
#include "check_box.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "run_statistics.h"
#include "shape.h"
#include "statistics_plot.h"

// The statistics of the run, in a window beside the main one that stays open while the user
// works there: the last generation's number, live and changed cells and the run's fate in
// labels a screen reader reads, and a plot of live and changed cells against the generation,
// whose axes grow with the run. "Escala logarítmica" shows the cells on a logarithmic scale
// (remembered for the next session); "Salvar dados…" writes the series as a CSV file.
// Closing the window (or Esc) only hides it.
class TStatisticsForm : public TForm {
 public:
  explicit TStatisticsForm(TForm& owner);

  // Shows the window, to the right of its owner on the screen, or wherever it fits; a window
  // already shown only comes to the front, where the user put it.
  void ShowBeside();

  // Shows the statistics as they stand. Cheap enough for every frame of a run: nothing is
  // redrawn when nothing changed. The form keeps a reference for "Salvar dados…": the
  // statistics must outlive the form, or the next Refresh.
  void Refresh(const tessivo::RunStatistics& statistics);

  TLabel* GenerationLabel = nullptr;
  TLabel* LiveLabel = nullptr;
  TLabel* ChangedLabel = nullptr;
  TLabel* FateLabel = nullptr;
  TShape* LiveKey = nullptr;
  TLabel* LiveKeyLabel = nullptr;
  TShape* ChangedKey = nullptr;
  TLabel* ChangedKeyLabel = nullptr;
  TLabel* CellsAxisLabel = nullptr;
  TImage* Plot = nullptr;
  TLabel* GenerationAxisLabel = nullptr;
  TCheckBox* LogarithmicBox = nullptr;
  TButton* SaveButton = nullptr;

  // The numbers at the axes' ticks, as many as an axis can have; those not needed are empty.
  const std::vector<TLabel*>& GenerationTickLabels() const { return generationTicks_; }
  const std::vector<TLabel*>& CellTickLabels() const { return cellTicks_; }
  const PlotAxes& Axes() const { return axes_; }

  void LogarithmicBoxClick();
  void SaveButtonClick();
  void FormKeyDown(TKey key, TShiftState shift);

 private:
  // What the window shows, to tell whether a Refresh changes anything.
  struct Shown {
    tessivo::GenerationCounts latest;
    tessivo::Fate fate;
    std::size_t points = 0;
    std::int64_t stride = 0;
    std::uint64_t digest = 0;
    bool logarithmic = false;

    friend bool operator==(const Shown&, const Shown&) = default;
  };

  void MakeTickLabels();
  void ShowCounts(const tessivo::GenerationCounts& latest, const tessivo::Fate& fate);
  void Redraw();
  void PlaceTickLabels();

  const tessivo::RunStatistics* statistics_ = nullptr;
  std::optional<Shown> shown_;
  PlotAxes axes_;
  std::vector<TLabel*> generationTicks_;
  std::vector<TLabel*> cellTicks_;
};
