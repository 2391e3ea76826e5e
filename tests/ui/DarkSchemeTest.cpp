// The media list under light and dark colour schemes: an unchecked row's check box stands out
// from the row, and the About box's link takes the scheme's link colour.
#include <gtest/gtest.h>

#include <QImage>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "UiTestSupport.h"
#include "ui/ControlIds.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/HyperlinkStatic.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"

namespace quorvane {
namespace {

// Each colour is set without a colour group, so it holds for active, inactive and disabled widgets
// alike and focus does not alter the result. AlternateBase equals Base, so a row's background is
// the same whichever stripe it falls on.
QPalette Scheme(QColor window, QColor base, QColor text, QColor link) {
  QPalette palette;
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, base);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Link, link);
  return palette;
}

const struct {
  const char* name;
  QPalette palette;
} kSchemes[] = {
    {"light", Scheme(QColor(239, 239, 239), Qt::white, Qt::black, QColor(0, 0, 238))},
    {"Breeze dark", Scheme(QColor(32, 35, 38), QColor(27, 30, 32), QColor(252, 252, 252), QColor(29, 153, 243))},
    {"Adwaita dark", Scheme(QColor(53, 53, 53), QColor(45, 45, 45), QColor(238, 238, 236), QColor(143, 184, 235))},
};

TEST(DarkScheme, AnUncheckedBoxStandsOutFromItsRow) {
  test::UiSandbox sandbox;
  sandbox.MakeFile("m/a.mp3", 700);
  for (const auto& scheme : kSchemes) {
    auto window = sandbox.OpenMainDialog();
    MediaListCtrl& list = window->mediaList();
    list.setPalette(scheme.palette);
    window->show();
    test::SelectFolder(*window, sandbox.Folder("m"));
    ASSERT_EQ(list.RowCount(), 1);
    // A selected row is painted in the highlight colour, not in Base, which the measurement below
    // takes as the background.
    list.clearSelection();
    QApplication::processEvents();

    // Asks the style where it puts the box. Without HasCheckIndicator the rectangle would be empty
    // and the loops would find nothing. visualRect gives viewport coordinates, matching the
    // viewport image grabbed below.
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = list.visualRect(list.model()->index(0, 0));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    option.decorationSize = list.iconSize();
    const QRect box = list.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list);
    const QImage shown = list.viewport()->grab().toImage();
    const int rowLightness = scheme.palette.color(QPalette::Base).lightness();
    // Keeps the largest difference, since an outline covers few of the box's pixels. Lightness
    // runs from 0 to 255: on Adwaita dark's base of 45 even black differs by only 45, so some
    // pixel must reach 105; on white one must fall to 195 or below.
    int strongest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        strongest = std::max(strongest, std::abs(shown.pixelColor(x, y).lightness() - rowLightness));
      }
    }
    EXPECT_GE(strongest, 60) << scheme.name << ": the box's outline is lost in the row";
  }
}

TEST(DarkScheme, TheLinkTakesTheSchemesLinkColour) {
  test::RecordingOpener opener;
  for (const auto& scheme : kSchemes) {
    AboutDialog about(opener, nullptr);
    auto* link = FindControl<HyperlinkStatic>(&about, ControlId::HomePageLink);
    ASSERT_NE(link, nullptr);
    // Set on the dialog after the link exists, so the link has to follow a palette change that
    // reaches it through its parent.
    about.setPalette(scheme.palette);
    const QPalette shown = link->palette();
    EXPECT_EQ(shown.color(QPalette::WindowText), scheme.palette.color(QPalette::Link)) << scheme.name;
  }
}

}  // namespace
}  // namespace quorvane
