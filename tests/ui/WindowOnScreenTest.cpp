// The main window on whatever screen it opens on: placed and sized inside the screen's free
// area, with Start! on the screen, whatever geometry it remembered. The test program also runs
// on a 1280 x 720 screen at scale 1.5 (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>

#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {

TEST(WindowOnScreen, OpensInsideTheScreenWithStartOnIt) {
  const struct {
    const char* what;
    QRect stored;  // empty: nothing remembered
  } cases[] = {
      {"first start", {}},
      {"a window taller than the screen", {0, 0, 1600, 1060}},
      {"off the screen's bottom right", {5000, 5000, 820, 580}},
      {"partly off the left", {-400, 10, 820, 580}},
  };
  for (const auto& c : cases) {
    test::UiSandbox sandbox;
    // The first case has a default QRect, which is empty, so nothing is written and the window has
    // to choose its own place and size.
    if (!c.stored.isEmpty()) {
      test::WriteSetting("ptMainDlgPos_x", c.stored.x());
      test::WriteSetting("ptMainDlgPos_y", c.stored.y());
      test::WriteSetting("szMainDlg_cx", c.stored.width());
      test::WriteSetting("szMainDlg_cy", c.stored.height());
    }
    auto window = sandbox.OpenMainDialog();
    window->show();
    QApplication::processEvents();
    const QRect area = window->screen()->availableGeometry();
    // frameGeometry includes the title bar and borders, which width() and height() leave out, so
    // the whole decorated window has to fit.
    EXPECT_TRUE(area.contains(window->frameGeometry())) << c.what << ": " << window->frameGeometry().width() << "x"
                                                        << window->frameGeometry().height() << " on "
                                                        << area.width() << "x" << area.height();
    // A minimum larger than the free area would push the window past the screen however small a
    // size it was given.
    EXPECT_LE(window->minimumHeight(), area.height()) << c.what;
    EXPECT_LE(window->minimumWidth(), area.width()) << c.what;
    const auto* start = FindControl<QPushButton>(window.get(), ControlId::Start);
    // Global coordinates, to compare with the screen's area. The last check uses window
    // coordinates and catches a button laid out beyond the window's edge, which could still lie on
    // the screen.
    const QRect startOnScreen(start->mapToGlobal(QPoint(0, 0)), start->size());
    EXPECT_TRUE(area.contains(startOnScreen)) << c.what << ": Start! is off the screen";
    EXPECT_TRUE(window->rect().contains(QRect(start->mapTo(window.get(), QPoint(0, 0)), start->size())))
        << c.what << ": Start! is cut by the window";
  }
}

TEST(WindowOnScreen, ARememberedGeometryThatFitsIsKept) {
  test::UiSandbox sandbox;
  test::WriteSetting("ptMainDlgPos_x", 20);
  test::WriteSetting("ptMainDlgPos_y", 30);
  test::WriteSetting("szMainDlg_cx", 780);
  test::WriteSetting("szMainDlg_cy", 400);
  auto window = sandbox.OpenMainDialog();
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->pos(), QPoint(20, 30));
  EXPECT_EQ(window->width(), 780);
  // The stored 400 holds only if the minimum allows it: with a minimum of 530 the window must be
  // 530 high, with 380 it must be 400.
  EXPECT_EQ(window->height(), std::max(400, window->minimumHeight())) << "never below the minimum";
}

}  // namespace
}  // namespace quorvane
