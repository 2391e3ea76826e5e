#include "ui/dialogs/HyperlinkStatic.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/dialogs/UrlOpener.h"

namespace quorvane {

HyperlinkStatic::HyperlinkStatic(QWidget* parent) : QLabel(parent), opener_(&DesktopUrlOpener()) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setTextFormat(Qt::PlainText);
  ApplyLinkLook();
}

void HyperlinkStatic::setUrl(const QString& url) {
  url_ = url;
  if (text().isEmpty()) setText(url_);
  setToolTip(this->url());
}

QString HyperlinkStatic::url() const { return url_.isEmpty() ? text() : url_; }

void HyperlinkStatic::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

// A click is a press and a release over the link, as with a button.
void HyperlinkStatic::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  if (click) OpenLink();
}

// Space opens the link, as it presses a focused button; Enter goes on to the dialog's default
// button, so that it closes the box even when the link holds the focus.
void HyperlinkStatic::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    OpenLink();
    return;
  }
  QLabel::keyPressEvent(event);
}

void HyperlinkStatic::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange && !font().underline()) ApplyLinkLook();
  // A new colour scheme brings its own link colour.
  if (event->type() == QEvent::PaletteChange && palette().color(QPalette::WindowText) != palette().color(QPalette::Link))
    ApplyLinkLook();
}

void HyperlinkStatic::OpenLink() {
  // Only a well-formed absolute address is handed on; anything else would be guessed at.
  const QUrl target(url(), QUrl::StrictMode);
  if (!target.isValid() || target.isRelative()) return;
  OpenOrWarn(*opener_, target, window());
}

void HyperlinkStatic::ApplyLinkLook() {
  QFont linkFont = font();
  linkFont.setUnderline(true);
  setFont(linkFont);
  // The theme's link colour: a fixed blue is hard to read on a dark background.
  QPalette linkPalette = palette();
  linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
  setPalette(linkPalette);
  if (toolTip().isEmpty() && !url().isEmpty()) setToolTip(url());
}

}  // namespace quorvane
