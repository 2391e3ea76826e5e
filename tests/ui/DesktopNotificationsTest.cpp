// The finish notice through a real session bus. The service is a stand-in that
// tests/desktop/notification_service.py runs; without it (QUORVANE_NOTIFICATION_SERVICE unset)
// the test is skipped.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>

#include "ui/progress/DesktopNotifications.h"

namespace quorvane {
namespace {

TEST(DesktopNotifications, TheServiceShowsTheNoticeAndItsActionOpensTheDestination) {
  if (!std::getenv("QUORVANE_NOTIFICATION_SERVICE")) GTEST_SKIP() << "no stand-in notification service";
  DesktopNotifications notifications;
  int opened = 0;
  notifications.Show(QStringLiteral("Conversion finished: Completed:2, Failed:0."), [&] { ++opened; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened > 0; }, 10000));
  QTest::qWait(300);
  EXPECT_EQ(opened, 1) << "an action opens the destination once";
}

TEST(DesktopNotifications, NothingHappensWithoutAService) {
  if (std::getenv("QUORVANE_NOTIFICATION_SERVICE")) GTEST_SKIP() << "a notification service runs";
  DesktopNotifications notifications;
  bool opened = false;
  notifications.Show(QStringLiteral("Conversion finished: Completed:1, Failed:0."), [&] { opened = true; });
  QTest::qWait(500);
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace quorvane
