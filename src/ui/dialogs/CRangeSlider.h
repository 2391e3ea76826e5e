#pragma once
#include <QWidget>

namespace quorvane {

// Which part of the range a notice is about, and what a drag moves.
namespace RangePart {
inline constexpr int Left = 0;
inline constexpr int Right = 1;
inline constexpr int Both = 2;  // the bar between the thumbs: the whole range moves
}  // namespace RangePart

// A horizontal slider with two thumbs that selects [left, right] of a scale [minimum, maximum].
// The thumbs, the bar between them and the arrow keys move the range; every change is told
// through rangeChanged, and the end of every drag once more with `final` set.
class CRangeSlider : public QWidget {
  Q_OBJECT

 public:
  explicit CRangeSlider(QWidget* parent = nullptr);

  // The smaller value becomes the minimum.
  void SetScale(double a, double b);
  // Taken as given (no swap), then pulled inside the scale.
  void SetSelection(double left, double right);

  double minimum() const { return min_; }
  double maximum() const { return max_; }
  double left() const { return left_; }
  double right() const { return right_; }
  bool isTracking() const { return tracking_; }

  QSize sizeHint() const override;

 Q_SIGNALS:
  void rangeChanged(int part, bool final);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // A rectangle with exclusive right and bottom edges.
  struct Box {
    int left, top, right, bottom;
    bool Contains(QPoint point) const;
    Box Shrunk() const { return {left + 1, top + 1, right - 2, bottom - 2}; }
    QPoint Centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  };
  struct Geometry {
    int arrowWidth;  // one thumb's width
    int trackWidth;  // the client width less both thumbs
    int x1, x2;      // where the left and the right value lie on the track
    Box leftThumb, rightThumb, bar;
  };
  Geometry Measure() const;
  void Normalize();
  void DrawThumb(QPainter& painter, const Box& thumb, bool dragged) const;
  void DragTo(int x, const Geometry& geometry);
  void Notify(int part, bool final) { Q_EMIT rangeChanged(part, final); }

  double min_ = 0.0;
  double max_ = 1.0;
  double left_ = 0.0;
  double right_ = 1.0;
  bool tracking_ = false;
  int trackMode_ = RangePart::Left;
  // The part an arrow key is moving until the key is let go.
  static constexpr int kNoKeyPart = -1;
  int keyPart_ = kNoKeyPart;
  QPoint grab_;  // the press point's offset from the centre of what was grabbed
};

}  // namespace quorvane
