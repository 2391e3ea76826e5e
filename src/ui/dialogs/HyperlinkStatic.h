#pragma once
#include <QLabel>

namespace quorvane {

class UrlOpener;

// A label that is a web link: blue underlined text, a link cursor, the address as tooltip; a
// click, or Space while it has the focus, opens the address with the desktop's default handler,
// or says that there is none (Enter is left to the dialog's default button). Without an
// address the label's text is the address; without a text the address is shown.
class HyperlinkStatic : public QLabel {
  Q_OBJECT

 public:
  explicit HyperlinkStatic(QWidget* parent = nullptr);

  void setUrl(const QString& url);
  QString url() const;
  void setOpener(UrlOpener& opener) { opener_ = &opener; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OpenLink();
  void ApplyLinkLook();

  QString url_;
  UrlOpener* opener_;
  bool pressed_ = false;
};

}  // namespace quorvane
