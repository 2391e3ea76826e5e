#pragma once
#include <QImage>
#include <QWidget>

namespace quorvane {

// Where a preview player's picture shows: a child of the player's owner, black until the first
// frame arrives. It takes no mouse input, so a click on the picture reaches the owner beneath.
class VideoSurface : public QWidget {
  Q_OBJECT

 public:
  explicit VideoSurface(QWidget* owner);

  void SetFrame(QImage frame);
  const QImage& frame() const { return frame_; }

 Q_SIGNALS:
  // The size changed: the picture is to be rendered again at the new size.
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QImage frame_;
};

}  // namespace quorvane
