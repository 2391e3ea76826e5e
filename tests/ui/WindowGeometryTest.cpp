// The main window's size limits, the bar between the panes, and the geometry it remembers.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSplitter>
#include <QTest>

#include "UiTestSupport.h"
#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {

// Fixture whose helpers measure and drag the splitter bar of an open dialog and read the stored
// layout back. The tests of a restored layout open a second dialog from the same sandbox to see
// what the first one left behind.
class WindowGeometry : public ::testing::Test {
 protected:
  QSplitter& Splitter(MainDialog& window) { return *window.findChild<QSplitter*>(); }
  // QSplitter keeps handle 0 hidden, so handle 1 is the bar between the first two panes. The
  // result is its left edge in window coordinates.
  int BarLeft(MainDialog& window) { return Splitter(window).handle(1)->mapTo(&window, QPoint(0, 0)).x(); }

  // Drags the bar with the mouse so that the pointer ends at window x `toX`.
  void DragBar(MainDialog& window, int toX) {
    QWidget* handle = Splitter(window).handle(1);
    auto send = [&](QEvent::Type type, int windowX, Qt::MouseButtons buttons) {
      // Worked out anew for each event, because the handle moves under the pointer during the drag
      // and its local coordinates shift with it.
      const QPoint inWindow(windowX, handle->mapTo(&window, QPoint(0, 10)).y());
      const QPoint local = handle->mapFrom(&window, inWindow);
      QMouseEvent event(type, local, window.mapToGlobal(inWindow), Qt::LeftButton, buttons, Qt::NoModifier);
      QApplication::sendEvent(handle, &event);
    };
    // The press lands 3 pixels inside the bar, and that grip is kept while it moves: a drag to 253
    // leaves the bar's left edge at 250.
    const int fromX = BarLeft(window) + 3;
    send(QEvent::MouseButtonPress, fromX, Qt::LeftButton);
    send(QEvent::MouseMove, toX, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, toX, Qt::NoButton);
  }

  int Stored(const char* name) {
    const QVariant value = test::Setting(name);
    // A missing setting gives a number no test expects. A plain toInt would give 0, which the
    // bMaximized check would accept.
    return value.isValid() ? value.toInt() : -12345;
  }

  test::UiSandbox sandbox_;
};

TEST_F(WindowGeometry, CannotShrinkBelowTheMinimum) {
  auto window = sandbox_.OpenMainDialog();
  window->show();
  window->resize(500, 300);
  EXPECT_GE(window->width(), 760);
  EXPECT_GE(window->height(), 530);
}

TEST_F(WindowGeometry, BarStopsAt117AndAt571FromTheRightEdge) {
  auto window = sandbox_.OpenMainDialog();
  window->show();
  window->resize(1000, 600);
  QApplication::processEvents();
  DragBar(*window, 300);
  EXPECT_EQ(BarLeft(*window), 300 - 3);
  DragBar(*window, 5);
  EXPECT_EQ(BarLeft(*window), 117);
  // Unlimited, the bar would land at 987; the limit is 1000 - 571 = 429.
  DragBar(*window, 990);
  EXPECT_EQ(BarLeft(*window), 1000 - 571);
  // Shrinking the window keeps the list at least as wide.
  window->resize(800, 600);
  QApplication::processEvents();
  // At 800 wide the limit drops to 229, so the bar left at 429 has to move.
  EXPECT_LE(BarLeft(*window), 800 - 571);
}

TEST_F(WindowGeometry, LayoutIsWrittenAtCloseAndRestoredAtStart) {
  {
    auto window = sandbox_.OpenMainDialog();
    window->show();
    window->resize(900, 640);
    window->move(30, 40);
    QApplication::processEvents();
    DragBar(*window, 253);
    ASSERT_EQ(BarLeft(*window), 250);
    // A shortcut fires only in the active window, so Ctrl+Q has to wait for activation.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
  }
  EXPECT_EQ(Stored("szMainDlg_cx"), 900);
  EXPECT_EQ(Stored("szMainDlg_cy"), 640);
  EXPECT_EQ(Stored("ptMainDlgPos_x"), 30);
  EXPECT_EQ(Stored("ptMainDlgPos_y"), 40);
  EXPECT_EQ(Stored("bMaximized"), 0);
  EXPECT_EQ(Stored("rtSplitVer_left"), 250);
  // The bar is 6 pixels wide, 250 to 256, and rtSplitHor begins where it ends.
  EXPECT_EQ(Stored("rtSplitVer_right"), 256);
  EXPECT_GT(Stored("rtSplitVer_bottom"), Stored("rtSplitVer_top"));
  EXPECT_EQ(Stored("rtSplitHor_left"), 256);
  EXPECT_EQ(Stored("rtSplitHor_right"), 900 - 11);
  EXPECT_EQ(Stored("rtSplitHor_bottom") - Stored("rtSplitHor_top"), 36);
  EXPECT_EQ(Stored("rtSplitHor_bottom"), Stored("rtSplitVer_bottom") - Stored("nHeightListSel"));

  auto window = sandbox_.OpenMainDialog();
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(window->size(), QSize(900, 640));
  EXPECT_EQ(window->pos(), QPoint(30, 40));
  EXPECT_EQ(BarLeft(*window), 250);
}

TEST_F(WindowGeometry, AMaximizedWindowKeepsItsNormalRectangle) {
  {
    auto window = sandbox_.OpenMainDialog();
    window->show();
    window->resize(880, 600);
    window->move(20, 25);
    QApplication::processEvents();
    window->showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(window->isMaximized());
    window->close();
  }
  EXPECT_EQ(Stored("bMaximized"), 16777216);
  // The size from before maximizing is stored, so that showNormal in the next window can return to
  // it.
  EXPECT_EQ(Stored("szMainDlg_cx"), 880);
  EXPECT_EQ(Stored("szMainDlg_cy"), 600);
  EXPECT_EQ(Stored("ptMainDlgPos_x"), 20);

  auto window = sandbox_.OpenMainDialog();
  window->show();
  QApplication::processEvents();
  EXPECT_TRUE(window->isMaximized());
  window->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(window->size(), QSize(880, 600));
}

TEST_F(WindowGeometry, ABarTooFarRightFallsBackTo186) {
  test::WriteSetting("szMainDlg_cx", 800);
  test::WriteSetting("szMainDlg_cy", 560);
  // At 800 wide the bar may go no further than 229, so 600 can't be used. The test expects the
  // fixed 186, not the nearest allowed 229.
  test::WriteSetting("rtSplitVer_left", 600);
  test::WriteSetting("rtSplitVer_right", 606);
  test::WriteSetting("ptMainDlgPos_x", -50000);
  test::WriteSetting("ptMainDlgPos_y", -50000);
  auto window = sandbox_.OpenMainDialog();
  window->show();
  QApplication::processEvents();
  EXPECT_EQ(BarLeft(*window), 186);
  // A position on no screen is not used.
  EXPECT_GT(window->pos().x(), -50000);
}

}  // namespace
}  // namespace quorvane
