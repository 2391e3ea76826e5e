// Where the main window goes on a screen: its minimum and its rectangle kept inside the
// screen's free area, whatever the scale factor or the remembered geometry.
#include <gtest/gtest.h>

#include "ui/main/ScreenFit.h"

namespace quorvane {
namespace {

const QSize kDesignedMinimum(760, 530);

// Width and height are judged separately: an area of 853 x 459 keeps the width of 760 and reduces
// only the height. The frame's allowance is taken off the area before comparing.
TEST(ScreenFit, TheMinimumShrinksOnlyWhereTheScreenHasNoRoomForIt) {
  const struct {
    QSize available;
    QSize minimum;
  } cases[] = {
      {{1920, 1040}, {760, 530}},
      // 1280 x 720 at scale 1.5, a panel of 32 pixels: 853 x 459 logical pixels.
      {{853, 459}, {760, 459 - kWindowFrameAllowance.height()}},
      // 1600 x 1000 at scale 2.
      {{800, 500}, {760, 500 - kWindowFrameAllowance.height()}},
      {{640, 400}, {640 - kWindowFrameAllowance.width(), 400 - kWindowFrameAllowance.height()}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinimumSizeThatFits(kDesignedMinimum, c.available), c.minimum) << c.available.width();
  }
}

TEST(ScreenFit, ARectangleIsMovedAndShrunkIntoTheArea) {
  const QRect area(0, 32, 1280, 688);  // a panel above
  const QSize minimum = MinimumSizeThatFits(kDesignedMinimum, area.size());
  // The largest window that still leaves space for its frame; the expected places below are
  // measured against it.
  const QSize room = area.size() - kWindowFrameAllowance;
  const struct {
    const char* what;
    QRect wanted;
    QRect placed;
  } cases[] = {
      {"fits as it is", {10, 40, 800, 560}, {10, 40, 800, 560}},
      {"taller than the area", {0, 32, 780, 1060}, {0, 32, 780, room.height()}},
      {"wider and taller", {0, 0, 1600, 1060}, {0, 32, room.width(), room.height()}},
      {"off the right and the bottom", {900, 300, 800, 560}, {room.width() - 800, 32 + room.height() - 560, 800, 560}},
      {"above and left of the area", {-300, -50, 800, 560}, {0, 32, 800, 560}},
      {"smaller than the minimum", {10, 40, 100, 100}, {10, 40, minimum.width(), minimum.height()}},
  };
  for (const auto& c : cases) {
    const QRect placed = FitIntoArea(c.wanted, minimum, area);
    EXPECT_EQ(placed, c.placed) << c.what;
    // The allowance is added at the right and the bottom, so a window pushed in from those sides
    // ends short of the area's edge by that much.
    EXPECT_TRUE(area.contains(placed.adjusted(0, 0, kWindowFrameAllowance.width(), kWindowFrameAllowance.height())))
        << c.what << ": the frame stays on the screen too";
  }
}

TEST(ScreenFit, AWindowWithoutAPlaceIsCentred) {
  // The area starts at x = 100, which shows whether its offset is added; a result counted from the
  // screen's corner would fail.
  const QRect area(100, 0, 1000, 700);
  const QRect placed = CentreInArea(QSize(820, 580), kDesignedMinimum, area);
  EXPECT_EQ(placed.size(), QSize(820, 580));
  // The frame counts as part of the window, so what is halved is the space left after both.
  EXPECT_EQ(placed.left() - area.left(), (1000 - kWindowFrameAllowance.width() - 820) / 2);
  EXPECT_EQ(placed.top(), (700 - kWindowFrameAllowance.height() - 580) / 2);
  // Shrunk to the area less the frame, the window leaves no space to halve, so it starts at the
  // area's corner.
  const QRect tooLarge = CentreInArea(QSize(2000, 2000), kDesignedMinimum, area);
  EXPECT_EQ(tooLarge.topLeft(), area.topLeft());
  EXPECT_EQ(tooLarge.size(), area.size() - kWindowFrameAllowance);
}

}  // namespace
}  // namespace quorvane
