#pragma once
#include <QProxyStyle>

namespace quorvane {

// The list's check boxes drawn by the program's style, with an outline that stands out from
// the row under light and dark colour schemes alike: some styles derive the outline from the
// window colour, which on a dark scheme leaves an unchecked box nearly invisible.
class ReadableCheckStyle : public QProxyStyle {
 public:
  ReadableCheckStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// True when text is lighter than its background: a dark colour scheme.
bool IsDarkPalette(const QPalette& palette);

}  // namespace quorvane
