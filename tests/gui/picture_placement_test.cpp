// Where a picture lies in its control on a scaled screen, and which picture pixel a device
// pixel shows: the cases a window at 96, 144 and 192 dots per inch does not reach.

#include "picture_placement.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(PicturePlacement, ScaleIsWholeCentredAndNeverMoreThanTheControlHolds) {
  struct Case {
    double ratio;
    int deviceWidth, deviceHeight;
    int scale, left, top;
  };
  const Case cases[] = {
      {1.0, 660, 358, 1, 0, 0},     // 96 dpi: pixel for pixel
      {1.5, 990, 537, 1, 165, 89},  // 144 dpi: centred in the larger control
      {2.0, 1320, 716, 2, 0, 0},    // 192 dpi: 2 × 2 squares filling it
      {1.9999999, 1320, 716, 2, 0, 0}, {2.5, 1650, 895, 2, 165, 89},
      {3.0, 1320, 716, 2, 0, 0},  // a control too small for the screen's scale
      {0.75, 495, 269, 1, 0, 0},  // smaller than the picture: its top-left corner shows
      {-1.0, 660, 358, 1, 0, 0},  // a nonsense ratio
      {1e300, 660, 358, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    const TPicturePlacement place =
        TPicturePlacement::Centred(660, 358, c.deviceWidth, c.deviceHeight, c.ratio);
    EXPECT_EQ(place.Scale, c.scale);
    EXPECT_EQ((TPoint{place.Left, place.Top}), (TPoint{c.left, c.top}));
  }
}

TEST(PicturePlacement, EveryDevicePixelOfASquareIsItsPixelAndTheMarginsLieOutside) {
  const TPicturePlacement place = TPicturePlacement::Centred(160, 80, 400, 200, 2.5);
  ASSERT_EQ(place.Scale, 2);
  ASSERT_EQ((TPoint{place.Left, place.Top}), (TPoint{40, 20}));
  for (const TPoint pixel : {TPoint{0, 0}, TPoint{7, 12}, TPoint{159, 79}}) {
    const TPoint corner = place.DeviceOf(pixel);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx)
        EXPECT_EQ(place.PixelAt({corner.X + dx, corner.Y + dy}), pixel);
  }
  // The margin's last device pixel before the picture is pixel −1, not 0.
  EXPECT_EQ(place.PixelAt({39, 19}), (TPoint{-1, -1}));
  EXPECT_EQ(place.PixelAt({0, 0}), (TPoint{-20, -10}));
  EXPECT_EQ(place.PixelAt({360, 180}), (TPoint{160, 80}));
  // A device rectangle takes in every pixel it touches, within the picture.
  EXPECT_EQ(place.ToPicture({41, 21, 44, 22}), (TRect{0, 0, 2, 1}));
  EXPECT_EQ(place.ToPicture({0, 0, 400, 200}), (TRect{0, 0, 160, 80}));
  EXPECT_TRUE(place.ToPicture({0, 0, 40, 200}).IsEmpty());
  EXPECT_EQ(place.ToDevice({1, 2, 3, 4}), (TRect{42, 24, 46, 28}));
}

TEST(PicturePlacement, PointsFarOffTheDesktopStayInsideInt) {
  const TPicturePlacement place = TPicturePlacement::Centred(660, 358, 990, 537, 1.5);
  EXPECT_EQ(place.PixelAt({INT_MIN, INT_MIN}), (TPoint{INT_MIN, INT_MIN}));
  EXPECT_EQ(place.PixelAt({INT_MAX, INT_MAX}), (TPoint{INT_MAX - 165, INT_MAX - 89}));
  const TPicturePlacement doubled = TPicturePlacement::Centred(660, 358, 1320, 716, 2);
  EXPECT_EQ(doubled.DeviceOf({INT_MAX, INT_MIN}), (TPoint{INT_MAX, INT_MIN}));
  EXPECT_EQ(doubled.PixelAt({INT_MIN, -1}), (TPoint{INT_MIN / 2, -1}));
}

}  // namespace
