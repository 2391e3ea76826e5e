/*
 * Computes window sizes and positions for a screen's free area. The area first loses the frame
 * allowance, then the wanted size is limited to what is left, and then a position is chosen for
 * the result.
 */
#include "ui/main/ScreenFit.h"

#include <algorithm>

namespace quorvane {
namespace {

// An area of 1366 by 768 leaves 1350 by 720; a tiny one gives 0, not a negative size.
QSize RoomFor(const QSize& available) {
  return QSize(std::max(0, available.width() - kWindowFrameAllowance.width()),
               std::max(0, available.height() - kWindowFrameAllowance.height()));
}

// The minimum is applied last, so it wins over a smaller room.
QSize FittedSize(const QSize& wanted, const QSize& minimum, const QSize& room) {
  return wanted.boundedTo(room).expandedTo(minimum);
}

}  // namespace

QSize MinimumSizeThatFits(const QSize& designed, const QSize& available) {
  return designed.boundedTo(RoomFor(available));
}

QRect FitIntoArea(const QRect& wanted, const QSize& minimum, const QRect& available) {
  const QSize room = RoomFor(available.size());
  const QSize size = FittedSize(wanted.size(), minimum, room);
  // The frame's top-left corner is the window's position; the frame adds to the right and
  // below, so the window ends that much before the area does.
  const int lastLeft = available.left() + std::max(0, room.width() - size.width());
  // Not less than the area's top, because std::clamp needs ordered bounds.
  const int lastTop = available.top() + std::max(0, room.height() - size.height());
  const int left = std::clamp(wanted.left(), available.left(), lastLeft);
  const int top = std::clamp(wanted.top(), available.top(), lastTop);
  return QRect(QPoint(left, top), size);
}

// A window 1000 wide in a room of 1350 starts 175 from the area's left.
QRect CentreInArea(const QSize& size, const QSize& minimum, const QRect& available) {
  const QSize room = RoomFor(available.size());
  const QSize fitted = FittedSize(size, minimum, room);
  const QPoint topLeft(available.left() + std::max(0, room.width() - fitted.width()) / 2,
                       available.top() + std::max(0, room.height() - fitted.height()) / 2);
  return QRect(topLeft, fitted);
}

}  // namespace quorvane
