#include "ui/main/MainWindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <climits>

#include "ui/common/SettingsKeys.h"
#include "ui/common/SettingsStore.h"
#include "ui/main/ScreenFit.h"

namespace quorvane {
namespace {

// Where a remembered bar that would leave the list too narrow goes.
constexpr int kFallbackSplitterLeft = 186;
constexpr int kFallbackSplitterToRight = 563;
// The list band's values, as earlier versions wrote them.
constexpr int kBandHeight = 36;
constexpr int kBandRightMargin = 11;
constexpr int kListHeightReserve = 102;
constexpr int kFallbackListHeight = 152;

// The free area of the screen a stored rectangle lies on, or an empty rectangle when it lies on
// none. In 64 bits: a stored position may be anywhere in the int range, and a rectangle there
// would overflow.
QRect AreaOfScreenUnder(const QPoint& topLeft, const QSize& size) {
  const qint64 left = topLeft.x();
  const qint64 top = topLeft.y();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect area = screen->availableGeometry();
    const bool across = left < qint64{area.x()} + area.width() && left + size.width() > area.x();
    const bool down = top < qint64{area.y()} + area.height() && top + size.height() > area.y();
    if (across && down) return area;
  }
  return {};
}

QRect AreaOfWindowScreen(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

MainWindowGeometry::MainWindowGeometry(QWidget& window, QSplitter& splitter, QWidget& tree, QWidget& list)
    : window_(window), splitter_(splitter), tree_(tree), list_(list) {}

void MainWindowGeometry::Restore() {
  const QSize designed = window_.size();
  const QSize storedSize(GetProfileInt(SettingsKey::WindowWidth, designed.width()),
                         GetProfileInt(SettingsKey::WindowHeight, designed.height()));
  const QPoint stored(GetProfileInt(SettingsKey::WindowX, INT_MIN), GetProfileInt(SettingsKey::WindowY, INT_MIN));
  const bool positionStored = stored.x() != INT_MIN && stored.y() != INT_MIN;
  // A position on a screen that is no longer attached would hide the window.
  const QRect storedArea = positionStored ? AreaOfScreenUnder(stored, storedSize) : QRect();
  const QRect area = storedArea.isEmpty() ? AreaOfWindowScreen(window_) : storedArea;
  if (area.isEmpty()) {
    window_.resize(storedSize.expandedTo(window_.minimumSize()));
  } else {
    // At a large scale factor the designed minimum may be taller than the screen.
    window_.setMinimumSize(MinimumSizeThatFits(window_.minimumSize(), area.size()));
    const QRect placed = storedArea.isEmpty() ? CentreInArea(storedSize, window_.minimumSize(), area)
                                              : FitIntoArea(QRect(stored, storedSize), window_.minimumSize(), area);
    window_.resize(placed.size());
    window_.move(placed.topLeft());
    normalPos_ = placed.topLeft();
    positionKnown_ = true;
  }
  normalSize_ = window_.size();
  if (GetProfileInt(SettingsKey::Maximized, 0) != 0) {
    window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
  }
}

void MainWindowGeometry::RestoreSplitter() {
  ApplyPaneLimits();
  listHeight_ = GetProfileInt(SettingsKey::ListHeight, list_.height());
  const EdgeRect designed = SplitterRect();
  int left = GetProfileInt(SettingsKey::SplitterLeft, designed.left);
  const int right = GetProfileInt(SettingsKey::SplitterRight, designed.right);
  if (right > window_.width() - kFallbackSplitterToRight) left = kFallbackSplitterLeft;
  SetSplitterLeft(left);
}

bool MainWindowGeometry::IsNormal() const {
  return window_.isVisible() &&
         !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void MainWindowGeometry::Track() {
  if (!IsNormal()) return;
  normalPos_ = window_.pos();
  normalSize_ = window_.size();
  positionKnown_ = true;
}

void MainWindowGeometry::Save() {
  const EdgeRect bar = SplitterRect();
  if (listHeight_ < 0) listHeight_ = list_.height();
  if (listHeight_ > bar.bottom - kListHeightReserve) listHeight_ = kFallbackListHeight;
  EdgeRect band;
  band.bottom = bar.bottom - listHeight_;
  band.top = band.bottom - kBandHeight;
  band.left = bar.right;
  band.right = window_.width() - kBandRightMargin;
  // A normal window is measured now: a position tracked while it was first shown may have
  // been taken before the window manager framed it, and would be the client area's.
  const QPoint position = IsNormal() || !positionKnown_ ? window_.pos() : normalPos_;

  WriteProfileInt(SettingsKey::SplitterLeft, bar.left);
  WriteProfileInt(SettingsKey::SplitterTop, bar.top);
  WriteProfileInt(SettingsKey::SplitterRight, bar.right);
  WriteProfileInt(SettingsKey::SplitterBottom, bar.bottom);
  WriteProfileInt(SettingsKey::BandLeft, band.left);
  WriteProfileInt(SettingsKey::BandTop, band.top);
  WriteProfileInt(SettingsKey::BandRight, band.right);
  WriteProfileInt(SettingsKey::BandBottom, band.bottom);
  WriteProfileInt(SettingsKey::WindowX, position.x());
  WriteProfileInt(SettingsKey::WindowY, position.y());
  WriteProfileInt(SettingsKey::WindowWidth, normalSize_.width());
  WriteProfileInt(SettingsKey::WindowHeight, normalSize_.height());
  WriteProfileInt(SettingsKey::Maximized, window_.isMaximized() ? SettingsKey::MaximizedValue : 0);
  WriteProfileInt(SettingsKey::ListHeight, listHeight_);
}

EdgeRect MainWindowGeometry::SplitterRect() const {
  const QWidget* handle = splitter_.handle(1);
  EdgeRect bar;
  bar.left = handle->mapTo(&window_, QPoint(0, 0)).x();
  bar.right = bar.left + handle->width();
  bar.top = tree_.mapTo(&window_, QPoint(0, 0)).y();
  bar.bottom = bar.top + tree_.height();
  return bar;
}

void MainWindowGeometry::SetSplitterLeft(int left) {
  const int leftWidth = left - splitter_.mapTo(&window_, QPoint(0, 0)).x();
  splitter_.setSizes({leftWidth, splitter_.width() - splitter_.handleWidth() - leftWidth});
}

// The panes' minimum widths hold the bar between kMinSplitterLeft and kMinSplitterToRight
// from the right edge, however it is dragged and however the window is sized.
void MainWindowGeometry::ApplyPaneLimits() {
  const int splitterLeft = splitter_.mapTo(&window_, QPoint(0, 0)).x();
  const int rightMargin = window_.width() - (splitterLeft + splitter_.width());
  splitter_.widget(0)->setMinimumWidth(kMinSplitterLeft - splitterLeft);
  splitter_.widget(1)->setMinimumWidth(kMinSplitterToRight - splitter_.handleWidth() - rightMargin);
}

}  // namespace quorvane
