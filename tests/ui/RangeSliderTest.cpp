/*
 * Drives a range slider with synthetic mouse and key events and checks its two values, the notices
 * it sends and the pixels it paints. The fixture collects each rangeChanged signal in `notices`,
 * which the tests compare in order and clear after setting up a case. The geometry constants
 * repeat the slider's layout, so that tests can turn values into pixel positions and back.
 * Changing the widget's size, the thumb width or the scale means changing them together.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "UiTestSupport.h"
#include "ui/dialogs/CRangeSlider.h"

// Readable colours in test failures.
inline void PrintTo(const QColor& colour, std::ostream* out) { *out << colour.name().toStdString(); }

namespace quorvane {
namespace {

// One rangeChanged signal. Part 0 is the left end, 1 the right end and 2 the whole range; `final`
// is true for the notice that ends a drag or a key press.
struct Notice {
  int part;
  bool final;
  bool operator==(const Notice& other) const { return part == other.part && final == other.final; }
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Notice.
void PrintTo(const Notice& notice, std::ostream* out) { *out << "(" << notice.part << ", " << notice.final << ")"; }

// A 424 x 32 slider: thumbs 24 pixels wide, a track of 376 pixels.
class RangeSlider : public testing::Test {
 protected:
  RangeSlider() {
    slider.resize(424, 32);
    // Set before the signal is connected, so whatever it sends is not recorded and a test starts
    // with no notices.
    slider.SetScale(0, 10000);
    QObject::connect(&slider, &CRangeSlider::rangeChanged,
                     [this](int part, bool final) { notices.push_back({part, final}); });
  }
  static constexpr int kThumb = 24;
  // The width less both thumbs: 424 - 2 * 24 = 376. One pixel is therefore worth 10000 / 376,
  // about 26.6 units of the scale.
  static constexpr int kTrack = 376;
  static constexpr double kPixel = 10000.0 / kTrack;

  // Where the middle of a thumb is for the current values.
  QPoint LeftThumbCentre() const { return {Offset(slider.left()) + kThumb / 2, 16}; }
  // The right thumb sits one thumb width further along than its value alone would put it, so equal
  // values place the thumbs side by side and not on top of each other. For 6000 the offset is 226
  // and the centre 226 + 24 + 12 = 262.
  QPoint RightThumbCentre() const { return {Offset(slider.right()) + kThumb + kThumb / 2, 16}; }
  // Adding 0.5 before the cut rounds to the nearest pixel: 3000 gives 112.8 and so 113.
  static int Offset(double value) { return static_cast<int>(kTrack * value / 10000 + 0.5); }

  void Drag(QPoint from, int dx) {
    QTest::mousePress(&slider, Qt::LeftButton, {}, from);
    // Four moves, the last one at the release point, so the range has already arrived when the
    // button goes up. For dx = 47 the integer division gives 11, 23, 35 and 47.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(&slider, from + QPoint(dx * step / 4, 0));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, from + QPoint(dx, 0));
  }
  std::vector<Notice> FinalNotices() const {
    std::vector<Notice> finals;
    for (const Notice& notice : notices) {
      if (notice.final) finals.push_back(notice);
    }
    return finals;
  }

  CRangeSlider slider;
  std::vector<Notice> notices;
};

TEST_F(RangeSlider, SetScaleOrdersItsEnds) {
  slider.SetScale(10000, 0);
  EXPECT_EQ(slider.minimum(), 0);
  EXPECT_EQ(slider.maximum(), 10000);
}

TEST_F(RangeSlider, SetSelectionPullsTheRangeInsideTheScaleAndTellsWhichEndMoved) {
  struct Case {
    double left, right;
    double wantLeft, wantRight;
    std::vector<Notice> notices;
  };
  // The order of the notices counts. A range wholly below the scale reports the left end first,
  // one wholly above it the right end first. None of them is final, as no drag or key press is
  // ending.
  const Case cases[] = {
      {-5, 20000, 0, 10000, {{0, false}, {1, false}}},
      {2500, 7500, 2500, 7500, {}},
      {-5, -10, 0, 0, {{0, false}, {1, false}}},
      {12000, 11000, 10000, 10000, {{1, false}, {0, false}}},
      // Inside the scale an inverted range is taken as it is.
      {7000, 3000, 7000, 3000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ".." << c.right);
    notices.clear();
    slider.SetSelection(c.left, c.right);
    EXPECT_EQ(slider.left(), c.wantLeft);
    EXPECT_EQ(slider.right(), c.wantRight);
    EXPECT_EQ(notices, c.notices);
  }
}

TEST_F(RangeSlider, DragsStopAtTheOtherThumbAndAtTheEndsAndEndWithOneFinalNotice) {
  enum Grab { LeftThumb, RightThumb, Bar };
  struct Case {
    const char* name;
    Grab grab;
    int dx;
    double wantLeft, wantRight;  // -1: the range keeps its length against that end
    int part;
  };
  // The distances overshoot on purpose. 300 pixels are worth about 7979 units, which would take
  // the left thumb from 3000 far beyond 6000. The bar keeps its length of 3000 when it is stopped,
  // giving 7000 to 10000 or 0 to 3000.
  const Case cases[] = {
      {"left thumb past the right thumb", LeftThumb, 300, 6000, 6000, 0},
      {"left thumb past the start", LeftThumb, -300, 0, 6000, 0},
      {"right thumb past the left thumb", RightThumb, -300, 3000, 3000, 1},
      {"right thumb past the end", RightThumb, 300, 3000, 10000, 1},
      {"bar against the end", Bar, 400, 7000, 10000, 2},
      {"bar against the start", Bar, -400, 0, 3000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slider.SetSelection(3000, 6000);
    // Cleared after the selection is set, so that what follows comes from the drag alone.
    notices.clear();
    // Both thumbs are equally wide, so the point halfway between their centres lies on the bar.
    const QPoint from = c.grab == LeftThumb    ? LeftThumbCentre()
                        : c.grab == RightThumb ? RightThumbCentre()
                                               : (LeftThumbCentre() + RightThumbCentre()) / 2;
    Drag(from, c.dx);
    EXPECT_DOUBLE_EQ(slider.left(), c.wantLeft);
    EXPECT_DOUBLE_EQ(slider.right(), c.wantRight);
    EXPECT_EQ(FinalNotices(), (std::vector<Notice>{Notice{c.part, true}}));
    EXPECT_EQ(notices.back(), (Notice{c.part, true})) << "the final notice ends the drag";
    EXPECT_FALSE(slider.isTracking());
  }
}

TEST_F(RangeSlider, DraggingAThumbFollowsThePointerByThePixel) {
  slider.SetSelection(2500, 7500);
  Drag(LeftThumbCentre(), 47);
  // 47 pixels are worth 1250 units, so the left end should come to about 3750. The 1.5 pixels
  // allowed, about 40 units, take up the rounding of the thumb's position.
  EXPECT_NEAR(slider.left(), 2500 + 47 * kPixel, 1.5 * kPixel) << "within the pixel the grab point leaves off";
  EXPECT_EQ(slider.right(), 7500);
}

TEST_F(RangeSlider, APressOutsideTheThumbsAndTheBarStartsNoDrag) {
  slider.SetSelection(5000, 6000);
  // The left thumb starts at pixel 188 for 5000, so the pointer goes from 5 to 105 over bare
  // background and never reaches it.
  Drag(QPoint(5, 16), 100);
  EXPECT_EQ(slider.left(), 5000);
  EXPECT_TRUE(notices.empty());
}

TEST_F(RangeSlider, ArrowKeysMoveByOnePixelsWorth) {
  struct Case {
    const char* name;
    double left, right;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    double wantLeft, wantRight;
    Notice notice;
  };
  // Whole multiples of a pixel's worth, about 2660 and 5319, well away from both ends so that one
  // step in either direction has room.
  const double start = 100 * kPixel;
  const double stop = 200 * kPixel;
  const Case cases[] = {
      {"Right moves both ends", start, stop, Qt::Key_Right, {}, start + kPixel, stop + kPixel, {2, false}},
      {"Left moves both ends", start, stop, Qt::Key_Left, {}, start - kPixel, stop - kPixel, {2, false}},
      {"Shift+Right extends the right end", start, stop, Qt::Key_Right, Qt::ShiftModifier, start, stop + kPixel, {1, false}},
      {"Shift+Left shortens the right end", start, stop, Qt::Key_Left, Qt::ShiftModifier, start, stop - kPixel, {1, false}},
      {"Right at the far end changes nothing", start, 10000, Qt::Key_Right, {}, start, 10000, {2, false}},
      {"Left at the start changes nothing", 0, stop, Qt::Key_Left, {}, 0, stop, {2, false}},
      {"Shift+Left never turns the range inside out", start, start, Qt::Key_Left, Qt::ShiftModifier, start, start, {1, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slider.SetSelection(c.left, c.right);
    notices.clear();
    QTest::keyPress(&slider, c.key, c.modifiers);
    EXPECT_NEAR(slider.left(), c.wantLeft, 1e-9);
    EXPECT_NEAR(slider.right(), c.wantRight, 1e-9);
    // A key press sends its notice even when the range is at a limit and cannot move, as in the
    // last three cases.
    EXPECT_EQ(notices, std::vector<Notice>{c.notice});
    // Letting the key go ends the move, as letting a thumb go ends a drag.
    QTest::keyRelease(&slider, c.key, c.modifiers);
    EXPECT_EQ(notices, (std::vector<Notice>{c.notice, {c.notice.part, true}}));
  }
}

TEST_F(RangeSlider, CtrlArrowsAreLeftToTheParent) {
  slider.SetSelection(2500, 7500);
  // keyClick presses and releases, so the release must not send a final notice either.
  QTest::keyClick(&slider, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(slider.left(), 2500);
  EXPECT_TRUE(notices.empty());
}

TEST_F(RangeSlider, PaintsGrayBackgroundRaisedThumbsBlackArrowsWhiteBarAndTheFocus) {
  slider.SetSelection(2500, 7500);
  slider.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
  const int x1 = Offset(2500);  // 94
  const int x2 = Offset(7500);  // 282
  const QColor face = slider.palette().color(QPalette::Button);
  struct Sample {
    const char* what;
    QPoint at;
    QColor colour;
  };
  // The bar runs between the thumbs, from x1 + 24 = 118 to x2 + 24 = 306, with its middle at 212.
  // The right thumb follows it from 306 to 330, and the background sample at 340 lies beyond that.
  const Sample samples[] = {
      {"background left of the range", {x1 / 2, 16}, QColor(128, 128, 128)},
      {"background right of the range", {x2 + 2 * kThumb + 10, 16}, QColor(128, 128, 128)},
      {"outline", {0, 16}, Qt::black},
      {"left thumb face", {x1 + 4, 4}, face},
      {"left arrow", {x1 + kThumb / 3 + 2, 16}, Qt::black},
      {"right thumb face", {x2 + kThumb + 20, 28}, face},
      {"right arrow", {x2 + kThumb + 2 * kThumb / 3 - 2, 16}, Qt::black},
      {"bar", {(x1 + x2) / 2 + kThumb, 2}, Qt::white},
      {"bar inside the focus rectangle's place", {(x1 + x2) / 2 + kThumb, 16}, Qt::white},
  };
  // Showing the window may have given the slider the focus, which would add the focus rectangle to
  // the first picture.
  slider.clearFocus();
  ASSERT_FALSE(slider.hasFocus());
  const QImage unfocused = slider.grab().toImage();
  for (const Sample& sample : samples) {
    EXPECT_EQ(unfocused.pixelColor(sample.at), sample.colour) << sample.what;
  }

  slider.activateWindow();
  slider.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return slider.hasFocus(); }));
  const QImage focused = slider.grab().toImage();
  const int focusTop = 1 + 3;
  int dark = 0;
  // Counts black pixels along one row inside the bar, from x = 122 to 302. A dotted line blackens
  // only some of them, so the test asks for more than 20 and not for a full row.
  for (int x = x1 + kThumb + 4; x < x2 + kThumb - 3; ++x) dark += focused.pixelColor(x, focusTop) == Qt::black;
  EXPECT_GT(dark, 20) << "a dotted focus rectangle inside the bar";
  // The same row must be white throughout in the first picture, which ties the dark pixels to the
  // focus.
  for (int x = x1 + kThumb + 4; x < x2 + kThumb - 3; ++x) {
    ASSERT_EQ(unfocused.pixelColor(x, focusTop), Qt::white) << "no focus rectangle without the focus, x " << x;
  }
}

}  // namespace
}  // namespace quorvane
