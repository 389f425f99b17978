#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "cell_grid.h"
#include "field_bits.h"
#include "field_painter.h"
#include "row_kernel.h"
#include "rule_lookup.h"
#include "rule_table.h"

namespace tessivo {

// A painter told of every changed cell on its own (FieldPainter is one).
template <class P>
concept CellPainter = requires(P& painter, int x, int y, std::uint8_t state) {
  painter.PaintCell(x, y, state);
  painter.PresentAndYield();
};

// A painter told of a row's changes in one call, once the row is computed:
//   PaintRow(y, states, changes, blocks)
// `states` is the new row, cell x at states[x] (0 or 1), readable from 0 to 64 × blocks. Bit
// i of changes[k] is set where cell x = 1 + 64k + i changed. `blocks` is the row's number of
// 64-cell blocks, (W − 2) div 64 + 1 on a field W > 1 wide, so every block but the last lies
// whole in the field; the last one's mask is trimmed to the field. A pixel writer
// (changed_pixels.h) takes these as they come.
template <class P>
concept RowPainter = requires(P& painter, int y, const std::uint8_t* states,
                              const std::uint64_t* changes, int blocks) {
  painter.PaintRow(y, states, changes, blocks);
  painter.PresentAndYield();
};

// A row painter that also takes which of the row's blocks changed: bit k of `changedBlocks`
// is set where changes[k] is not 0. The engine knows it already; a painter that works block
// by block (statistics) then goes straight to the changed ones. RunGenerations calls this
// PaintRow instead of the other when the painter has it.
template <class P>
concept BlockRowPainter = RowPainter<P> &&
    requires(P& painter, int y, const std::uint8_t* states, const std::uint64_t* changes,
             int blocks, std::uint32_t changedBlocks) {
  painter.PaintRow(y, states, changes, blocks, changedBlocks);
};

// What RunGenerations paints with: a row painter's PaintRow is called when it has one, even
// if it has a PaintCell too.
template <class P>
concept GenerationPainter = CellPainter<P> || RowPainter<P>;

// A painter that can also end a run early, as the user does with Esc: StopRequested() is
// asked before each generation, so a stopped run always leaves a whole generation.
template <class P>
concept StoppablePainter = requires(const P& painter) {
  { painter.StopRequested() } -> std::same_as<bool>;
};

// A painter that wants to know when a generation is whole: GenerationDone() is called after
// each generation, once the grids have swapped, so that the field holds that generation (the
// window paces, pauses and gathers statistics there). The field may be edited from it.
template <class P>
concept GenerationWatcher = requires(P& painter) {
  painter.GenerationDone();
};

// The two grids of the field: the source holds the current generation, the destination
// receives the next, and they swap roles after every generation.
//
// Only what can change is computed. With the rule unchanged, a cell's next state differs
// from its present one only if a cell of its neighbourhood changed in the last generation.
// So the field keeps, for each row, which of its 64-cell blocks changed in the last
// generation, and computes a block only where it or a block beside it, in its own row or the
// rows above and below, changed. A block left alone holds the right states in both grids: it
// did not change in the last generation, so the destination's copy (the generation before)
// equals the source's, and it does not change in this one. After a change of the rule every
// row is computed once with the new rule before any is left alone again. An edit of a cell
// counts as a change of its block, so the blocks around it are computed next; an edit of many
// cells has the next generation computed whole.
class CellField {
 public:
  // How many rows are computed between two chances for the window to catch up.
  static constexpr int kRowsPerYield = 50;

  // Zeroes both grids whole, then puts one live cell at (width div 2, height div 2) of grid 0,
  // the source. A width or height beyond the display's 660 × 358 is limited to it, so that a
  // run never reaches outside the grids. The next generation is computed whole.
  void ResetField(int width, int height);

  // The field persists from one run to the next, and can be edited between generations: before
  // or after RunGenerations, or from a painter's GenerationDone, never from PresentAndYield.
  // Only the computed cells, x 1 to W − 1 and y 1 to H − 1, can be set; any other position
  // is ignored. An edit is computed with the next generation like a change the run made.

  // The state of cell (x, y) in the current generation, 0 or 1; 0 outside the grids.
  std::uint8_t Cell(int x, int y) const;
  // Makes cell (x, y) live (a `state` other than 0) or dead.
  void SetCell(int x, int y, std::uint8_t state);
  void FlipCell(int x, int y);
  // Every cell dead.
  void ClearField();
  // Makes the current generation exactly `cells`, within the field.
  void AssignCells(const FieldBits& cells);
  // How many edits the field has had, ResetField included: whoever keeps something derived
  // from the cells knows from it when to read them again.
  std::uint64_t Edits() const { return edits_; }

  // Runs `generations` generations (none for 0 or less) with the rule as it stands at each
  // moment, and returns how many it ran: all of them, unless a stoppable painter asked for
  // the run to end, which then ends once the generation being computed is whole. Every cell that
  // changes is reported to the painter, row by row from the top and left to right; after every row
  // whose number is a multiple of 50 the painter may yield to the window, and a rule changed
  // meanwhile applies from the next cell computed.
  //
  // A row painter gets one PaintRow for each row in which a cell changed, as soon as the row
  // is computed, before the next one is; a row without changes is not reported. A cell
  // painter gets one PaintCell for each changed cell instead.
  //
  // Pass the painter as its own (final) class and its calls are inlined into the loop.
  template <GenerationPainter Painter>
  std::int32_t RunGenerations(std::int32_t generations, const RuleTable& rule, Painter& painter);

  // Which row kernel computes the rows: the preferred one (see PreferredRowKernel) unless a
  // test or a benchmark asks for another.
  void UseRowKernel(RowKernel kernel) { kernel_ = kernel; }

  // Whether blocks that cannot change are left alone (the default), or every cell is
  // computed in every generation, for a benchmark to see what leaving them saves.
  void SkipUnchangingBlocks(bool skip) { skipUnchanging_ = skip; }

  // The rule the rows were last computed with (before any run, the all-zero rule), and how many
  // times it has changed: a rule edited to the same next states does not count.
  RuleStates Rule() const;
  std::uint64_t RuleChanges() const { return ruleChanges_; }
  // Whether the last generation was computed with one rule throughout, Rule(); false when the
  // rule changed while the window had its turn during that generation (or after its last row).
  // Known generation by generation to a painter that watches generations (GenerationWatcher);
  // after a run with any other painter, false when the rule changed during any generation of
  // that run (kept per generation only for watchers, so that other runs pay nothing for it).
  bool LastGenerationHadOneRule() const { return ruleChanges_ == ruleChangesAtGenerationStart_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  const CellGrid& Grid(int index) const { return grids_[static_cast<std::size_t>(index)]; }
  int SourceIndex() const { return source_; }
  int DestinationIndex() const { return source_ ^ 1; }

 private:
  static constexpr int kMaxBlocks = (kMaxFieldWidth - 1 + 63) / 64;
  // One bit per 64-cell block of a row, bit k for block k.
  using BlockSet = std::uint32_t;
  static_assert(kMaxBlocks < 32, "a row's blocks fit one BlockSet with a bit to spare");
  static_assert(std::is_same_v<BlockSet, std::uint32_t>, "BlockRowPainter takes a BlockSet");

  // Takes the rule the rows are computed with from `rule`; when it differs from the one they
  // were computed with so far, the next generation's worth of rows is computed whole.
  void TakeRule(const RuleTable& rule);

  // After an edit of many cells: the next generation is computed whole.
  void ComputeAllNext();

  // Computes the blocks of row y that `blocks` names and returns those that changed.
  template <GenerationPainter Painter>
  BlockSet ComputeRow(RowKernel kernel, int y, BlockSet blocks, Painter& painter);

  std::array<CellGrid, 2> grids_;
  RowKernel kernel_ = PreferredRowKernel();
  RuleLookup lookup_;
  // For each row (0 to height, the frame's rows always empty), the blocks that differ between
  // the two grids: those that changed in the last generation.
  std::array<BlockSet, kMaxFieldHeight + 1> changedBlocks_{};
  // Rows still to be computed whole, counted down row by row: set to a generation's worth
  // when the rule changes, so that each row is computed once with the new rule.
  int rowsToComputeWhole_ = 0;
  // Nothing changed in the last generation.
  bool quiet_ = false;
  bool skipUnchanging_ = true;
  std::uint64_t edits_ = 0;
  std::uint64_t ruleChanges_ = 0;
  std::uint64_t ruleChangesAtGenerationStart_ = 0;
  int source_ = 0;
  int width_ = 0;
  int height_ = 0;
  int blocks_ = 0;
  BlockSet allBlocks_ = 0;
};

template <GenerationPainter Painter>
std::int32_t CellField::RunGenerations(std::int32_t generations, const RuleTable& rule,
                                       Painter& painter) {
  const RowKernel kernel = kernel_;
  TakeRule(rule);
  std::uint64_t revision = rule.Revision();
  ruleChangesAtGenerationStart_ = ruleChanges_;
  for (std::int32_t generation = 0; generation < generations; ++generation) {
    if constexpr (StoppablePainter<Painter>) {
      if (painter.StopRequested()) return generation;
    }
    if constexpr (GenerationWatcher<Painter>) ruleChangesAtGenerationStart_ = ruleChanges_;
    // Nothing can change in a generation that follows one without changes under the same
    // rule: it goes from yield to yield.
    bool quiet = quiet_ && skipUnchanging_ && rowsToComputeWhole_ == 0;
    BlockSet changedInGeneration = 0;
    // The blocks of the row above as they were before that row was computed anew.
    BlockSet aboveBefore = 0;
    for (int y = 1; y < height_; ++y) {
      if (quiet) {
        // Straight on to the next yield, or to the last row.
        y = std::min((y / kRowsPerYield + 1) * kRowsPerYield, height_ - 1);
      } else {
        const BlockSet own = changedBlocks_[static_cast<std::size_t>(y)];
        BlockSet wanted = allBlocks_;
        if (rowsToComputeWhole_ > 0) {
          --rowsToComputeWhole_;
        } else if (skipUnchanging_) {
          const BlockSet nearby =
              aboveBefore | own | changedBlocks_[static_cast<std::size_t>(y + 1)];
          wanted = (nearby | (nearby << 1) | (nearby >> 1)) & allBlocks_;
        }
        aboveBefore = own;
        const BlockSet changed = wanted != 0 ? ComputeRow(kernel, y, wanted, painter) : 0;
        changedBlocks_[static_cast<std::size_t>(y)] = changed;
        changedInGeneration |= changed;
      }
      if (y % kRowsPerYield == 0) {
        painter.PresentAndYield();
        // The rule can change only while the window has its turn.
        if (rule.Revision() != revision) {
          revision = rule.Revision();
          TakeRule(rule);
          if (rowsToComputeWhole_ > 0 && quiet) {
            // The rest of this generation is computed from the next row on; the rows above
            // did not change.
            quiet = false;
            aboveBefore = 0;
          }
        }
      }
    }
    quiet_ = changedInGeneration == 0;
    source_ ^= 1;
    if constexpr (GenerationWatcher<Painter>) painter.GenerationDone();
  }
  return std::max(generations, std::int32_t{0});
}

template <GenerationPainter Painter>
CellField::BlockSet CellField::ComputeRow(RowKernel kernel, int y, BlockSet blocks,
                                          Painter& painter) {
  const CellGrid& source = grids_[static_cast<std::size_t>(source_)];
  const std::uint8_t* above = source.Row(y - 1);
  const std::uint8_t* row = source.Row(y);
  const std::uint8_t* below = source.Row(y + 1);
  std::uint8_t* next = grids_[static_cast<std::size_t>(source_ ^ 1)].Row(y);
  std::array<std::uint64_t, kMaxBlocks> changes;
  std::uint64_t anyInBlocks = 0;
  if (blocks == allBlocks_) {
    anyInBlocks = kernel(above, row, below, next, changes.data(), blocks_, lookup_);
  } else {
    changes.fill(0);
    // Each run of neighbouring blocks in one call: block k starts 64 k cells further on.
    for (BlockSet rest = blocks; rest != 0;) {
      const int first = std::countr_zero(rest);
      const int count = std::countr_one(rest >> first);
      const std::ptrdiff_t offset = std::ptrdiff_t{64} * first;
      anyInBlocks |= kernel(above + offset, row + offset, below + offset, next + offset,
                            changes.data() + first, count, lookup_);
      rest &= ~(((BlockSet{1} << count) - 1) << first);
    }
  }
  // The kernel fills whole blocks; what lies on the frame or beyond stays dead. Column 0 is
  // never written: a field 0 wide keeps its seed there, as nothing is computed.
  const int frame = std::max(width_, 1);
  std::memset(next + frame, 0, CellGrid::kRowStride - static_cast<std::size_t>(frame));
  // Nothing changed: the usual case of a quiet rule, which then costs no more than this.
  if (anyInBlocks == 0) return 0;
  const int cellsInLastBlock = (width_ - 1) - 64 * (blocks_ - 1);
  if (blocks_ > 0 && cellsInLastBlock < 64) {
    changes[static_cast<std::size_t>(blocks_ - 1)] &= (std::uint64_t{1} << cellsInLastBlock) - 1;
  }
  BlockSet changed = 0;
  for (int k = 0; k < blocks_; ++k) {
    changed |= BlockSet{changes[static_cast<std::size_t>(k)] != 0} << k;
  }
  if (changed == 0) return 0;
  if constexpr (BlockRowPainter<Painter>) {
    painter.PaintRow(y, next, changes.data(), blocks_, changed);
  } else if constexpr (RowPainter<Painter>) {
    painter.PaintRow(y, next, changes.data(), blocks_);
  } else {
    for (int k = 0; k < blocks_; ++k) {
      for (std::uint64_t cells = changes[static_cast<std::size_t>(k)]; cells != 0;
           cells &= cells - 1) {
        const int x = 1 + 64 * k + std::countr_zero(cells);
        painter.PaintCell(x, y, next[x]);
      }
    }
  }
  return changed;
}

}  // namespace tessivo
