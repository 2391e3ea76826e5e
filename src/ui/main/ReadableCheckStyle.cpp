/*
 * Intercepts the drawing of item view check boxes on dark palettes and passes it on to the base
 * style with changed colours. Other elements, and light palettes, go through untouched. The
 * caller's option is const, so the new colours go into a copy.
 */
#include "ui/main/ReadableCheckStyle.h"

#include <QStyleOption>

namespace quorvane {

ReadableCheckStyle::ReadableCheckStyle() : QProxyStyle() {}

bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Text).lightness() > palette.color(QPalette::Base).lightness();
}

void ReadableCheckStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
  if (element != PE_IndicatorItemViewItemCheck || option == nullptr || !IsDarkPalette(option->palette)) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Halfway between the row and its text: an outline taken from there shows on any dark row.
  const QColor base = option->palette.color(QPalette::Base);
  const QColor text = option->palette.color(QPalette::Text);
  // A base of 30 and a text of 230 give 130 in that channel.
  const QColor between((base.red() + text.red()) / 2, (base.green() + text.green()) / 2, (base.blue() + text.blue()) / 2);
  const auto readable = [&](QPalette& palette) {
    // Lightened so that a style which darkens the window colour for its outline ends up near the
    // midpoint again.
    palette.setColor(QPalette::Window, between.lighter(140));
    for (const QPalette::ColorRole role : {QPalette::Dark, QPalette::Shadow, QPalette::Mid}) palette.setColor(role, between);
  };
  if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option)) {
    // Copied as its full type, since a style may cast the option back to read the view item's
    // fields.
    QStyleOptionViewItem copy(*item);
    readable(copy.palette);
    QProxyStyle::drawPrimitive(element, &copy, painter, widget);
  } else {
    QStyleOption copy(*option);
    readable(copy.palette);
    QProxyStyle::drawPrimitive(element, &copy, painter, widget);
  }
}

}  // namespace quorvane
