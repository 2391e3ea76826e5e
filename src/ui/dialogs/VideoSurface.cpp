/*
 * Stores the latest picture and paints it stretched over the whole widget, so after a resize the
 * old frame still fills the area until a new one is set.
 */
#include "ui/dialogs/VideoSurface.h"

#include <QPainter>

namespace quorvane {

VideoSurface::VideoSurface(QWidget* owner) : QWidget(owner) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt then skips erasing the background, so paintEvent must cover every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void VideoSurface::SetFrame(QImage frame) {
  frame_ = std::move(frame);
  update();
}

void VideoSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (frame_.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  painter.drawImage(rect(), frame_);
}

void VideoSurface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Q_EMIT resized();
}

}  // namespace quorvane
