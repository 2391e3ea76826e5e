#pragma once
#include <QPoint>
#include <QSize>

class QSplitter;
class QWidget;

namespace quorvane {

// A rectangle by its edges; right and bottom are the first pixels outside it.
struct EdgeRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The main window's remembered geometry: position and size while neither maximized nor
// minimized, the maximized state, the bar between folder tree and media list, and the list
// band values kept for the settings. Read at start, written at close, section "Settings2".
class MainWindowGeometry {
 public:
  // Left edge of the bar between the panes: never left of this...
  static constexpr int kMinSplitterLeft = 117;
  // ...nor closer than this to the window's right edge.
  static constexpr int kMinSplitterToRight = 571;

  MainWindowGeometry(QWidget& window, QSplitter& splitter, QWidget& tree, QWidget& list);

  // Before the window is shown: size, position and maximized state from the settings.
  void Restore();
  // Once the window is laid out: the bar's place from the settings.
  void RestoreSplitter();
  // On every move and resize: the window's normal position and size.
  void Track();
  // At close: writes every geometry value.
  void Save();

  // The bar between the panes, in window coordinates.
  EdgeRect SplitterRect() const;
  void SetSplitterLeft(int left);

 private:
  void ApplyPaneLimits();
  // Shown, and neither maximized, minimized nor full screen.
  bool IsNormal() const;

  QWidget& window_;
  QSplitter& splitter_;
  QWidget& tree_;
  QWidget& list_;
  QPoint normalPos_;
  QSize normalSize_;
  bool positionKnown_ = false;
  int listHeight_ = -1;  // kept for the settings only
};

}  // namespace quorvane
