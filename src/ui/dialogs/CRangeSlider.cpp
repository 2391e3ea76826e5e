#include "ui/dialogs/CRangeSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

namespace quorvane {
namespace {

const QColor kBackground(128, 128, 128);

// Halves round up, and values are cut toward zero.
int RoundToInt(double value) { return static_cast<int>(value + 0.5); }

// The rectangle whose 1-pixel outline covers [left, right) x [top, bottom).
QRect OutlineRect(int left, int top, int right, int bottom) { return {left, top, right - left - 1, bottom - top - 1}; }

}  // namespace

bool CRangeSlider::Box::Contains(QPoint point) const {
  return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
}

CRangeSlider::CRangeSlider(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Moves arrive without a pressed button too; only a drag that began on a thumb or the bar acts.
  setMouseTracking(true);
  // Every pixel is painted in each paint event, so nothing is erased first and nothing flickers.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CRangeSlider::sizeHint() const { return {300, 20}; }

void CRangeSlider::SetScale(double a, double b) {
  min_ = std::min(a, b);
  max_ = std::max(a, b);
  Normalize();
  update();
}

void CRangeSlider::SetSelection(double left, double right) {
  left_ = left;
  right_ = right;
  Normalize();
  update();
}

void CRangeSlider::Normalize() {
  if (left_ < min_) {
    left_ = min_;
    Notify(RangePart::Left, false);
    if (right_ < left_) {
      right_ = left_;
      Notify(RangePart::Right, false);
    }
  }
  if (right_ <= max_) return;
  right_ = max_;
  Notify(RangePart::Right, false);
  if (left_ > right_) {
    left_ = right_;
    Notify(RangePart::Left, false);
  }
}

CRangeSlider::Geometry CRangeSlider::Measure() const {
  const int h = height();
  const int a = 3 * h / 4;
  const int track = width() - 2 * a;
  // An empty scale puts both thumbs at its start.
  const auto offset = [&](double value) {
    return max_ > min_ ? RoundToInt(track * (value - min_) / (max_ - min_)) : 0;
  };
  const int x1 = offset(left_);
  const int x2 = offset(right_);
  return {a, track, x1, x2, {x1, 0, x1 + a, h}, {x2 + a, 0, x2 + 2 * a, h}, {x1 + a + 1, 1, x2 + a, h - 1}};
}

void CRangeSlider::paintEvent(QPaintEvent*) {
  const Geometry g = Measure();
  const int a = g.arrowWidth;
  const int h = height();
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(kBackground);
  painter.drawRect(OutlineRect(0, 0, width(), h));

  DrawThumb(painter, g.leftThumb, tracking_ && trackMode_ == RangePart::Left);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygon({QPoint(g.x1 + a / 3, h / 3), QPoint(g.x1 + a / 3, 2 * h / 3),
                                QPoint(g.x1 + 2 * a / 3, h / 2)}));

  DrawThumb(painter, g.rightThumb, tracking_ && trackMode_ == RangePart::Right);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::black);
  painter.drawPolygon(QPolygon({QPoint(g.x2 + a + 2 * a / 3, h / 3), QPoint(g.x2 + a + 2 * a / 3, 2 * h / 3),
                                QPoint(g.x2 + a + a / 3, h / 2)}));

  const Box& bar = g.bar;
  painter.fillRect(QRect(bar.left, bar.top, bar.right - bar.left, bar.bottom - bar.top), Qt::white);
  if (hasFocus()) {
    const Box focus{bar.left + 3, bar.top + 3, bar.right - 3, bar.bottom - 3};
    if (focus.right - focus.left > 1 && focus.bottom - focus.top > 1) {
      painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(OutlineRect(focus.left, focus.top, focus.right, focus.bottom));
    }
  }
}

void CRangeSlider::DrawThumb(QPainter& painter, const Box& thumb, bool dragged) const {
  painter.setPen(Qt::black);
  painter.setBrush(palette().color(QPalette::Button));
  painter.drawRect(OutlineRect(thumb.left, thumb.top, thumb.right, thumb.bottom));
  // A dragged thumb is drawn flat: it looks pressed.
  if (dragged) return;
  const Box edge = thumb.Shrunk();
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(edge.left, edge.bottom - 1, edge.left, edge.top);
  painter.drawLine(edge.left, edge.top, edge.right - 1, edge.top);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(edge.right - 1, edge.top, edge.right - 1, edge.bottom - 1);
  painter.drawLine(edge.left, edge.bottom - 1, edge.right - 1, edge.bottom - 1);
}

void CRangeSlider::mousePressEvent(QMouseEvent* event) {
  // Presses stay with the slider; they never reach the parent.
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  update();
  if (tracking_) return;
  const Geometry g = Measure();
  // Hit testing uses the thumbs inside their edges, as painted.
  const Box leftThumb = g.leftThumb.Shrunk();
  const Box rightThumb = g.rightThumb.Shrunk();
  const Box bar{leftThumb.right + 1, 0, rightThumb.left - 1, height()};
  const QPoint point = event->position().toPoint();
  const std::pair<int, Box> parts[] = {{RangePart::Left, leftThumb}, {RangePart::Right, rightThumb}, {RangePart::Both, bar}};
  for (const auto& [part, box] : parts) {
    if (!box.Contains(point)) continue;
    tracking_ = true;
    trackMode_ = part;
    grab_ = point - box.Centre();
    return;
  }
}

void CRangeSlider::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!tracking_) return;
  DragTo(event->position().toPoint().x() - grab_.x(), Measure());
  update();
}

void CRangeSlider::DragTo(int x, const Geometry& geometry) {
  const int a = geometry.arrowWidth;
  const double track = geometry.trackWidth;
  const double span = max_ - min_;
  // Without room to move or a scale to move on, a drag changes nothing.
  if (track <= 0 || span <= 0) return;
  switch (trackMode_) {
    case RangePart::Left:
      left_ = min_ + (x - a / 2) / track * span;
      if (left_ >= right_) left_ = right_;
      if (left_ <= min_) left_ = min_;
      Notify(RangePart::Left, false);
      break;
    case RangePart::Right: {
      const double before = right_;
      right_ = min_ + (x - 3 * a / 2) / track * span;
      if (right_ <= left_) right_ = left_;
      if (right_ >= max_) right_ = max_;
      Notify(right_ != before ? RangePart::Right : RangePart::Left, false);
      break;
    }
    default: {
      const double length = right_ - left_;
      const double centre = (x - a) / track * span;
      left_ = min_ + centre - length / 2;
      right_ = min_ + centre + length / 2;
      if (left_ <= min_) {
        left_ = min_;
        right_ = min_ + length;
      }
      if (right_ >= max_) {
        right_ = max_;
        left_ = max_ - length;
      }
      Notify(RangePart::Both, false);
      break;
    }
  }
}

void CRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (!tracking_ || event->button() != Qt::LeftButton) return;
  tracking_ = false;
  // The parent acts on the end of a drag, wherever the mouse was let go.
  Notify(trackMode_, true);
  update();
}

void CRangeSlider::keyPressEvent(QKeyEvent* event) {
  const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
  if (!arrow || (event->modifiers() & Qt::ControlModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  const int track = Measure().trackWidth;
  if (track <= 0) return;
  const double step = (max_ - min_) / track;  // the value of one pixel
  if (step == 0) return;
  int pl = RoundToInt((left_ - min_) / step);
  int pr = RoundToInt((right_ - min_) / step);
  const int move = event->key() == Qt::Key_Left ? -1 : 1;
  const bool rightEndOnly = event->modifiers() & Qt::ShiftModifier;
  if (!rightEndOnly) pl += move;
  pr += move;
  // The right end never passes the left end: a range is never turned inside out.
  if (pl >= 0 && pr <= track && pr >= pl) {
    left_ = min_ + pl * step;
    right_ = min_ + pr * step;
  }
  keyPart_ = rightEndOnly ? RangePart::Right : RangePart::Both;
  Notify(keyPart_, false);
  update();
}

void CRangeSlider::keyReleaseEvent(QKeyEvent* event) {
  const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
  if (!arrow || event->isAutoRepeat() || keyPart_ == kNoKeyPart) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  event->accept();
  // Letting go of an arrow key ends a move as letting go of a thumb does.
  const int part = keyPart_;
  keyPart_ = kNoKeyPart;
  Notify(part, true);
}

void CRangeSlider::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void CRangeSlider::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

}  // namespace quorvane
