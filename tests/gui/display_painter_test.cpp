// The field display's painter: what it paints, which repaints it asks for, when it lets the
// window handle its messages. A clock the test controls advances between yields, as a run's
// time does.

#include "display_painter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "../literal_engine.h"
#include "cell_field.h"
#include "random_source.h"
#include "rule_table.h"

namespace tessivo::testing {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

constexpr int kWidth = 660;
constexpr int kHeight = 358;
// How often at most the window's messages are handled during a run, as the program does.
constexpr Clock::duration kPollInterval = 500us;

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(unsigned seed) : generator_(seed) {}
  int Draw() override { return std::uniform_int_distribution<int>(0, 99)(generator_); }

 private:
  std::mt19937 generator_;
};

RuleTable RandomRule(int percent, unsigned seed) {
  RuleTable rule;
  SeededRandom random(seed);
  rule.RandomizeRule(percent, 160, 80, random, nullptr);
  return rule;
}

RuleTable OnlyPatternZero() {
  RuleTable rule;
  rule.ToggleRuleEntry(0, 0);
  return rule;
}

// A run of the engine on a display, watched: every repaint request is checked against the
// pixels, every handling of the messages is noted, and the clock advances by `step` after
// every yield.
class WatchedRun {
 public:
  explicit WatchedRun(Clock::duration step) : step_(step) {
    display_ =
        std::make_unique<TBitmap>(kWidth, kHeight, [this](const TRect& area) { Requested(area); });
    // The seed, as the window paints it before the run.
    display_->ScanLine(kHeight / 2)[kWidth / 2] = PixelOf(clBlack);
    shown_.assign(Pixels().begin(), Pixels().end());
  }

  void Run(const RuleTable& rule, int generations) {
    auto field = std::make_unique<CellField>();
    field->ResetField(kWidth, kHeight);
    const auto now = [this] { return now_; };
    DisplayPainter painter(*display_, FramePacer(60.0, now), IntervalPacer(kPollInterval, now),
                           [this] { polls.push_back(now_); });
    // Sees every yield, whether the painter handles the messages there or not.
    struct Timed {
      void PaintRow(int y, const std::uint8_t* states, const std::uint64_t* changes, int blocks) {
        painter.PaintRow(y, states, changes, blocks);
      }
      void PresentAndYield() {
        ++run.yields;
        run.NoteChanges();
        painter.PresentAndYield();
        run.now_ += run.step_;
      }
      DisplayPainter& painter;
      WatchedRun& run;
    } timed{painter, *this};
    field->RunGenerations(generations, rule, timed);
    NoteChanges();
    painter.Present();
    end = now_;
  }

  // Rows that changed and were not yet asked to be repainted.
  std::vector<int> RowsNotRequested() const {
    std::vector<int> rows;
    for (int y = 0; y < kHeight; ++y)
      if (RowDiffers(y)) rows.push_back(y);
    return rows;
  }

  const TBitmap& Display() const { return *display_; }

  int yields = 0;
  std::vector<Clock::time_point> polls;     // when the messages were handled
  Clock::time_point end{};                  // when the run was over
  std::vector<Clock::time_point> requests;  // when each repaint was asked for
  Clock::duration longestWait{};            // from a change seen at a yield to its repaint
  int uncoveredChanges = 0;                 // rows a request left out though they changed

 private:
  std::span<const std::uint32_t> Pixels() const {
    return {display_->ScanLine(0), static_cast<std::size_t>(kWidth * kHeight)};
  }

  bool RowDiffers(int y) const {
    const std::uint32_t* now = display_->ScanLine(y);
    const std::uint32_t* was = &shown_[static_cast<std::size_t>(y * kWidth)];
    return !std::equal(now, now + kWidth, was);
  }

  // At a yield: when each row that differs from what was last asked to be shown began to
  // differ. A row changed back meanwhile has nothing new to show.
  void NoteChanges() {
    for (int y = 0; y < kHeight; ++y) {
      if (!RowDiffers(y)) {
        changedAt_[y].reset();
      } else if (!changedAt_[y]) {
        changedAt_[y] = now_;
      }
    }
  }

  // A repaint request must cover every row changed since the last one.
  void Requested(const TRect& area) {
    requests.push_back(now_);
    for (int y = 0; y < kHeight; ++y) {
      if (!RowDiffers(y)) continue;
      if (y < area.Top || y >= area.Bottom) {
        ++uncoveredChanges;
        continue;
      }
      if (changedAt_[y]) longestWait = std::max(longestWait, now_ - *changedAt_[y]);
      changedAt_[y].reset();
      std::copy_n(display_->ScanLine(y), kWidth, &shown_[static_cast<std::size_t>(y * kWidth)]);
    }
  }

  Clock::duration step_;
  Clock::time_point now_{};
  std::unique_ptr<TBitmap> display_;
  std::vector<std::uint32_t> shown_;
  std::optional<Clock::time_point> changedAt_[kHeight];
};

TEST(DisplayPainter, EveryChangedRowIsAskedToBeRepainted) {
  struct Case {
    const char* name;
    RuleTable rule;
    int generations;
  };
  const Case cases[] = {{"random 85 %", RandomRule(85, 7), 60},
                        {"random 40 %", RandomRule(40, 8), 20},
                        {"only pattern 0", OnlyPatternZero(), 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedRun run(1ms);
    run.Run(c.rule, c.generations);
    EXPECT_EQ(run.uncoveredChanges, 0);
    EXPECT_TRUE(run.RowsNotRequested().empty()) << "after the last repaint";
  }
}

TEST(DisplayPainter, RepaintsAtTheScreensPace) {
  const auto frame = FramePacer(60.0).FrameInterval();
  struct Case {
    Clock::duration step;  // the time between two yields
  };
  for (const Case c : {Case{1ms}, Case{5ms}, Case{20ms}}) {
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(c.step);
    SCOPED_TRACE(::testing::Message() << "yields " << milliseconds.count() << " ms apart");
    WatchedRun run(c.step);
    run.Run(RandomRule(85, 11), 30);
    // Yields this far apart handle the messages every time, seven a generation.
    EXPECT_EQ(run.yields, 30 * 7);
    EXPECT_EQ(run.polls.size(), std::size_t{30 * 7});
    // At most one repaint a frame, the one at the end aside.
    for (std::size_t i = 1; i + 1 < run.requests.size(); ++i) {
      ASSERT_GE(run.requests[i] - run.requests[i - 1], frame) << "request " << i;
    }
    // No change waits longer than a frame and the step to the next yield.
    EXPECT_LE(run.longestWait, frame + c.step);
    EXPECT_EQ(run.uncoveredChanges, 0);
  }
}

// Asking for the messages costs more than the rows between two yields, so the painter asks at
// the first yield and then only once the poll interval has passed; input then waits at most
// that interval and the time to the next yield.
TEST(DisplayPainter, HandlesMessagesAtTheFirstYieldThenAtMostOncePerPollInterval) {
  struct Case {
    Clock::duration step;
    std::size_t polls;  // in 20 generations, 140 yields
  };
  for (const Case c :
       {Case{10us, 3}, Case{100us, 28}, Case{300us, 70}, Case{500us, 140}, Case{2ms, 140}}) {
    SCOPED_TRACE(::testing::Message() << "yields " << c.step.count() << " ns apart");
    WatchedRun run(c.step);
    run.Run(RandomRule(85, 5), 20);
    ASSERT_EQ(run.yields, 140);
    EXPECT_EQ(run.polls.size(), c.polls);
    ASSERT_FALSE(run.polls.empty());
    EXPECT_EQ(run.polls.front(), Clock::time_point{}) << "the first yield handles the messages";
    for (std::size_t i = 1; i < run.polls.size(); ++i) {
      const auto gap = run.polls[i] - run.polls[i - 1];
      ASSERT_GE(gap, kPollInterval) << "poll " << i;
      ASSERT_LE(gap, std::max(kPollInterval + c.step, c.step)) << "poll " << i;
    }
    EXPECT_EQ(run.uncoveredChanges, 0);
    EXPECT_TRUE(run.RowsNotRequested().empty()) << "after the last repaint";
  }
}

TEST(DisplayPainter, LeavesThePictureTheLiteralStepComputes) {
  for (const RuleTable& rule : {RandomRule(85, 3), OnlyPatternZero(), RandomRule(0, 4)}) {
    WatchedRun run(2ms);
    run.Run(rule, 25);
    LiteralField literal;
    literal.ResetField(kWidth, kHeight);
    struct Nothing final : FieldPainter {
      void PaintCell(int, int, std::uint8_t) override {}
      void PresentAndYield() override {}
    } nothing;
    literal.RunGenerations(25, rule, nothing);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool live = literal.Cell(literal.SourceIndex(), x, y) != 0;
        wrong += run.Display().ScanLine(y)[x] != PixelOf(live ? clBlack : clWhite);
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace tessivo::testing
