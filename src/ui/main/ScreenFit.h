#pragma once
#include <QRect>
#include <QSize>

namespace quorvane {

// Room kept around a window for its frame and title bar, which the window manager adds
// outside the window's own size.
inline constexpr QSize kWindowFrameAllowance(16, 48);

// The designed minimum, made smaller where the screen's free area (less the frame) has no
// room for it: on a small screen or at a large scale factor the whole window stays reachable.
QSize MinimumSizeThatFits(const QSize& designed, const QSize& available);

// A window rectangle moved and shrunk into `available` (less the frame), never below
// `minimum`. A rectangle that already fits comes back as it was.
QRect FitIntoArea(const QRect& wanted, const QSize& minimum, const QRect& available);

// A window of `size` centred in `available`, shrunk to fit it first.
QRect CentreInArea(const QSize& size, const QSize& minimum, const QRect& available);

}  // namespace quorvane
