// The screen's refresh rate and the repaints paced by it. The screen and the pacer each turn a
// rate no screen has into 60 Hz; each is tested on its own here, since through the window
// either one would hide a fault in the other.

#include "frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "screen.h"

namespace tessivo::testing {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A rate as a platform may report it, and the rate that is used for it: a screen's own rate
// as it is, 60 Hz for a rate no screen has (0 is what a platform says when it does not know).
struct RateCase {
  double reported;
  double used;
};

constexpr RateCase kRates[] = {
    {60.0, 60.0},   {59.94, 59.94}, {24.0, 24.0},      {75.0, 75.0},       {144.0, 144.0},
    {240.0, 240.0}, {360.0, 360.0}, {0.0, 60.0},       {-0.0, 60.0},       {-60.0, 60.0},
    {-144.0, 60.0}, {kNaN, 60.0},   {kInfinity, 60.0}, {-kInfinity, 60.0}, {1e-300, 60.0},
    {0.5, 60.0},    {1e6, 60.0},    {1e300, 60.0},
};

TEST(ScreenRefreshRate, KeepsAScreensRateAndTakes60ForAnyOther) {
  for (const RateCase& rate : kRates) {
    EXPECT_EQ(UsableRefreshRate(rate.reported), rate.used) << "reported " << rate.reported;
  }
}

TEST(FramePacer, RepaintsOnceAFrameOfTheRateItIsGivenOr60) {
  for (const RateCase& rate : kRates) {
    SCOPED_TRACE(::testing::Message() << "rate " << rate.reported);
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate.used));
    Clock::time_point now{};
    FramePacer pacer(rate.reported, [&now] { return now; });
    EXPECT_NEAR(std::chrono::duration<double>(pacer.FrameInterval()).count(),
                std::chrono::duration<double>(frame).count(), 1e-6);

    EXPECT_TRUE(pacer.RepaintDue()) << "the first repaint is always due";
    pacer.Repainted();
    EXPECT_FALSE(pacer.RepaintDue());
    // Due a frame after the last repaint, and not a little before it, for the second too.
    for (int repaint = 0; repaint < 2; ++repaint) {
      const Clock::time_point last = now;
      now = last + frame - 10us;
      EXPECT_FALSE(pacer.RepaintDue()) << "repaint " << repaint;
      now = last + frame + 10us;
      EXPECT_TRUE(pacer.RepaintDue()) << "repaint " << repaint;
      pacer.Repainted();
    }
  }
}

}  // namespace
}  // namespace tessivo::testing
