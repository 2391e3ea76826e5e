// Every window and dialog in German, French and Spanish: no English text is left in what they
// show (brand names, units and numbers aside), and no text is cut by its widget.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "BatchTestSupport.h"
#include "PreviewTestSupport.h"
#include "UiTestSupport.h"
#include "settings/EncoderSettings.h"
#include "ui/common/Translations.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/dialogs/Mp3OptionsDialog.h"
#include "ui/dialogs/NumberOptionDialog.h"
#include "ui/dialogs/OggOptionsDialog.h"
#include "ui/dialogs/WmaOptionsDialog.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/main/MediaListMenu.h"
#include "ui/progress/ExistingFilePrompt.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {

// A text a window shows, keyed by where it is shown, so that the same place can be compared
// across languages.
using ShownTexts = std::map<QString, QString>;

// Names, units and numbers read the same in every language.
bool SameInEveryLanguage(const QString& text) {
  // The expression is anchored at both ends, so the whole text has to be digits, spaces and signs
  // with at most one unit after them: "128 kbps" matches, "128 kbps stereo" does not.
  static const QRegularExpression numbersAndUnits(
      QStringLiteral(R"(^[\d\s%:~.,/()\-\x{2013}]*(kbps|kbit/s)?$)"));
  // These are compared whole and with their case: "mp3" passes, but a longer text that merely
  // contains it is still reported when it reads the same in both languages.
  static const QStringList names{"Quorvane", "OK", "Mono", "Lame", "wav", "wma", "mp3", "ogg", "flac", "opus", "m4a"};
  return numbersAndUnits.match(text).hasMatch() || names.contains(text) ||
         text.startsWith(QLatin1String("Windows Media")) ||  // the system profiles' own names
         text.contains(QLatin1String("://")) || QRegularExpression(QStringLiteral(R"(^Quorvane [\d.]+)")).match(text).hasMatch();
}

// Gives the text as the user reads it: the mnemonic mark goes, and so does a shortcut after a tab,
// so "&Open\tCtrl+O" becomes "Open". Of a doubled "&&" only the second is removed, which leaves
// the one ampersand that is drawn.
QString PlainText(QString text) {
  text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
  return text.section(QLatin1Char('\t'), 0, 0);
}

// A widget's place: the object names (or class names) from the window down, with its place
// among its siblings.
QString PlaceOf(const QObject& object, const QObject& window) {
  // The path is built from the widget upwards, so each part is put in front. For the window itself
  // it is empty.
  QStringList parts;
  for (const QObject* at = &object; at && at != &window; at = at->parent()) {
    const QObject* parent = at->parent();
    // The index counts all child objects of the parent, not just widgets. It keeps unnamed
    // siblings of one class apart, and it matches across languages as long as the window creates
    // its children in the same order.
    const int index = parent ? static_cast<int>(parent->children().indexOf(const_cast<QObject*>(at))) : 0;
    parts.prepend(QStringLiteral("%1#%2").arg(at->objectName().isEmpty() ? at->metaObject()->className() : at->objectName()).arg(index));
  }
  return parts.join(QLatin1Char('/'));
}

// Gathers a window's texts into one map by walking its child widgets. The keys carry a suffix such
// as ":name" or ":2" where one widget has several texts, so that they do not overwrite each other.
class WindowTexts {
 public:
  explicit WindowTexts(const QWidget& window) : window_(window) {}

  ShownTexts Read() {
    Add(QStringLiteral("title"), window_.windowTitle());
    Add(QStringLiteral("name"), window_.accessibleName());
    QList<QWidget*> widgets = window_.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
      // isVisibleTo() leaves out widgets that are hidden within the window, for example on a page
      // not in front, whether or not the window itself is on screen.
      if (!widget->isVisibleTo(&window_)) continue;
      const QString place = PlaceOf(*widget, window_);
      Add(place + QStringLiteral(":name"), widget->accessibleName());
      Add(place + QStringLiteral(":description"), widget->accessibleDescription());
      // The casts below are independent tests, not alternatives: a widget gives its accessible
      // name and description as well as the text of its kind.
      if (auto* label = qobject_cast<QLabel*>(widget)) Add(place, label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(widget)) Add(place, button->text());
      if (auto* group = qobject_cast<QGroupBox*>(widget)) Add(place, group->title());
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) Add(place + QStringLiteral(":placeholder"), edit->placeholderText());
      if (auto* box = qobject_cast<QComboBox*>(widget)) {
        // Items of the closed list are read too, since a user sees them on opening it.
        for (int item = 0; item < box->count(); ++item) Add(place + QStringLiteral(":%1").arg(item), box->itemText(item));
        Add(place + QStringLiteral(":placeholder"), box->placeholderText());
      }
      if (auto* header = qobject_cast<QHeaderView*>(widget)) {
        for (int section = 0; section < header->count(); ++section) {
          if (!header->isSectionHidden(section))
            Add(place + QStringLiteral(":%1").arg(section),
                header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString());
        }
      }
    }
    return texts_;
  }

  void Add(const QString& place, const QString& text) {
    // Blank texts make no entry, so a place without text in one language is not compared at all. A
    // second text for the same place replaces the first.
    if (!PlainText(text).trimmed().isEmpty()) texts_[place] = PlainText(text);
  }

 private:
  const QWidget& window_;
  ShownTexts texts_;
};

// The texts of a shown window that its widget is too narrow for.
QStringList CutTexts(const QWidget& window) {
  QStringList cut;
  // A text that fits exactly is accepted; only a larger need is noted, with both widths for the
  // failure message.
  const auto check = [&](const QWidget& widget, const QString& text, int needed, int room) {
    if (needed > room) cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(PlaceOf(widget, window), text).arg(needed).arg(room);
  };
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // Widths mean something only once the window is shown and laid out, which ReadShown does
    // before it calls this.
    if (!widget->isVisible()) continue;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // A wrapping label can break its lines instead of being cut, and for rich text the tags
      // would be measured as if they were shown.
      if (label->wordWrap() || label->textFormat() == Qt::RichText || label->text().startsWith('<')) continue;
      // A label with line breaks needs only the width of its longest line.
      int widest = 0;
      for (const QString& line : PlainText(label->text()).split('\n'))
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
      check(*label, label->text(), widest, label->contentsRect().width());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // The size hint includes the icon and the frame the style draws around the text, which the
      // font alone would not tell.
      if (!button->text().isEmpty() && qobject_cast<QMenu*>(button->parentWidget()) == nullptr)
        check(*button, button->text(), button->sizeHint().width(), button->width());
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
      // The title needs a fixed 16 px beyond its own width: one of 120 px asks for a group at
      // least 136 px wide.
      check(*group, group->title(), group->fontMetrics().horizontalAdvance(PlainText(group->title())) + 16, group->width());
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
      // With nothing selected the box shows its placeholder, so that is measured. Items of the
      // closed list are not.
      const QString shown = box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
      // The style is asked for the part of the box that holds the text, because the arrow and the
      // frame take room from the full width. An editable box can have a different field, hence the
      // flag.
      QStyleOptionComboBox option;
      option.initFrom(box);
      option.editable = box->isEditable();
      const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
      // Profile names and file paths are data rather than translations, so their width is not
      // checked.
      if (!shown.startsWith(QLatin1String("Windows Media")) && !shown.startsWith('/'))
        check(*box, shown, box->fontMetrics().horizontalAdvance(shown), field.width());
    } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
      // The style keeps this margin on both sides of a title: with a margin of 4 px, a title of 60
      // px needs a section of 68 px.
      const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section)) continue;
        const QString title = header->model()->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        check(*header, title, header->fontMetrics().horizontalAdvance(title) + margin, header->sectionSize(section));
      }
    }
  }
  // The title bar is not a widget whose width could be asked for, so its need is estimated with a
  // bold copy of the window's font. A title of 200 px needs 300 px, and a window 290 px wide is
  // reported.
  QFont titleFont = window.font();
  titleFont.setBold(true);
  // Room for the title bar's buttons beside the title.
  check(window, window.windowTitle(), QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + 100, window.width());
  return cut;
}

// One window or dialog, made and shown; its texts read once it is up.
struct Scene {
  // Used only in failure messages, to tell which window went wrong.
  const char* name;
  // Builds the window anew on each call, so that it takes its texts from the language in use at
  // that moment. Returns those texts and appends the cut ones to `cut`.
  std::function<ShownTexts(test::UiSandbox&, QStringList& cut)> open;
};

// The controls a screen reader would announce without a name: neither a name of their own nor
// a label tied to them.
QStringList UnnamedControls(const QWidget& window) {
  // Looks only at visible widgets that can take the focus; a focus policy of zero is Qt::NoFocus.
  // Either a name or a label relation is enough, so a box tied to its label needs no name of its
  // own.
  QStringList unnamed;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    // A spin box's own line edit is part of the spin box, which is what a reader announces.
    if (!widget->isVisible() || !widget->focusPolicy() || qobject_cast<QAbstractSpinBox*>(widget->parentWidget())) continue;
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(widget);
    if (readable == nullptr) continue;
    if (readable->text(QAccessible::Name).trimmed().isEmpty() && readable->relations(QAccessible::Label).isEmpty())
      unnamed << PlaceOf(*widget, window);
  }
  return unnamed;
}

// What a shown window reports besides its texts: texts cut by their widgets, then controls
// without a name.
QStringList g_unnamed;

// The common last step of the scenes. Events are processed between showing and measuring so that
// the layout has settled. Unnamed controls go to g_unnamed instead of the result, and they pile up
// there until a test clears it.
ShownTexts ReadShown(QWidget& window, QStringList& cut) {
  window.show();
  QApplication::processEvents();
  cut << CutTexts(window);
  g_unnamed << UnnamedControls(window);
  return WindowTexts(window).Read();
}

// Makes the `open` function for a dialog that needs nothing but constructor arguments. They are
// captured by value because the call comes later, and more than once, when the originals may be
// gone.
template <class Dialog, class... Arguments>
std::function<ShownTexts(test::UiSandbox&, QStringList&)> Shows(Arguments... arguments) {
  return [=](test::UiSandbox&, QStringList& cut) {
    Dialog dialog(arguments...);
    return ReadShown(dialog, cut);
  };
}

// Has to stay above kScenes: both are set up in the order they are written, and kScenes copies
// option values out of this one.
const EncoderSettings kDefaults;

// Both tests below walk this table, so a window added here is checked for translation, cut texts
// and names alike.
const Scene kScenes[] = {
    {"main window",
     [](test::UiSandbox& sandbox, QStringList& cut) {
       const QString folder = sandbox.Folder("music");
       test::MakeToneWav(folder.toStdString(), "Long Track 01.wav", 2);
       auto window = sandbox.OpenMainDialog();
       window->show();
       // Selecting the folder fills the list. The next line writes to row 0, so the WAV file has
       // to exist before this.
       test::SelectFolder(*window, folder);
       window->mediaList().SetCellText(0, MediaColumn::BeginTime, QStringLiteral("1000"));
       ShownTexts texts = ReadShown(*window, cut);
       // The menu is never popped up, so its actions are read directly and added under their
       // object names.
       MediaListMenu menu(window.get());
       for (const QAction* action : menu.actions())
         if (!action->isSeparator()) texts[QStringLiteral("menu/") + action->objectName()] = PlainText(action->text());
       // List cells are model data, not widgets, so the window walk does not find them. This one
       // is added by hand because its text is built from the time set above.
       const QModelIndex range = window->mediaList().model()->index(0, MediaColumn::BeginTime);
       texts[QStringLiteral("range")] = range.data().toString();
       return texts;
     }},
    {"edit time",
     [](test::UiSandbox& sandbox, QStringList& cut) {
       EncoderSettings settings;
       CTimeEditDlg dialog(settings);
       dialog.SetFilePath(QString::fromStdString(test::MakeToneWav(sandbox.Folder("clips").toStdString(), "clip.wav", 2)));
       dialog.SetTrimRange(-1, -1);
       dialog.show();
       // The file is still being opened when show() returns, and the texts are read only after
       // that is done. EXPECT is used because ASSERT cannot leave a function that returns a value.
       EXPECT_TRUE(test::WaitUntilOpened(dialog));
       return ReadShown(dialog, cut);
     }},
    {"about", [](test::UiSandbox& sandbox, QStringList& cut) {
       AboutDialog dialog(sandbox.opener, nullptr);
       return ReadShown(dialog, cut);
     }},
    {"mp3 options", Shows<Mp3OptionsDialog>(kDefaults.MP3)},
    {"ogg options", Shows<OggOptionsDialog>(kDefaults.OGG)},
    {"wma options", Shows<WmaOptionsDialog>(kDefaults.WMA.SYSTEMPROFILE)},
    {"flac options", [](test::UiSandbox&, QStringList& cut) {
       NumberOptionDialog dialog(FlacLevelField(), 5);
       return ReadShown(dialog, cut);
     }},
    {"opus options", [](test::UiSandbox&, QStringList& cut) {
       NumberOptionDialog dialog(OpusBitrateField(), 128);
       return ReadShown(dialog, cut);
     }},
    {"m4a options", [](test::UiSandbox&, QStringList& cut) {
       NumberOptionDialog dialog(M4aBitrateField(), 192);
       return ReadShown(dialog, cut);
     }},
    {"existing file", [](test::UiSandbox&, QStringList& cut) {
       // The question as the batch asks it.
       ExistingFilePrompt prompt(QCoreApplication::translate(
           "quorvane", "The file \"%1\" has already existed!\n\nPlease select the settings you want.")
                                     .arg(QStringLiteral("/out/a.mp3")));
       // The question is translated inside this function, so it follows the language chosen for
       // the call, not the one at program start.
       ShownTexts texts = ReadShown(prompt, cut);
       return texts;
     }},
    {"progress", [](test::UiSandbox&, QStringList& cut) {
       // Declared before the dialog so that the doubles are destroyed after it.
       test::BatchDoubles doubles;
       ProgressDialog dialog(BatchRequest{}, doubles.services());
       return ReadShown(dialog, cut);
     }},
};

class TranslatedWindows : public ::testing::TestWithParam<const char*> {
 protected:
  // The language outlasts a test, so English is asked for again here. This runs even when an
  // ASSERT has ended the test early.
  void TearDown() override { UseLanguage(QLocale(QLocale::English), QString()); }
  test::UiSandbox sandbox_;
};

// Opens each scene twice, in English and then in the language under test, and compares the texts
// place by place. What counts as untranslated is a text that did not change.
TEST_P(TranslatedWindows, NoEnglishIsLeftAndNoTextIsCut) {
  const QString programFolder = QCoreApplication::applicationDirPath();
  for (const Scene& scene : kScenes) {
    // The previous round left the other language in use, so English has to be set again for each
    // scene.
    UseLanguage(QLocale(QLocale::English), programFolder);
    QStringList englishCut;
    const ShownTexts english = scene.open(sandbox_, englishCut);
    EXPECT_EQ(englishCut, QStringList()) << scene.name << " in English";

    // Without the translation every text would be reported as left in English, so the test stops
    // here instead.
    ASSERT_TRUE(UseLanguage(QLocale(QString::fromLatin1(GetParam())), programFolder)) << GetParam();
    QStringList cut;
    const ShownTexts translated = scene.open(sandbox_, cut);
    EXPECT_EQ(cut, QStringList()) << scene.name << " in " << GetParam();
    QStringList left;
    for (const auto& [place, text] : translated) {
      const auto englishText = english.find(place);
      // "Close" in both languages is reported, "128 kbps" in both is not. A place found in one
      // language only is passed over, and a translation spelled just like the English counts as
      // left unless SameInEveryLanguage accepts it.
      if (englishText != english.end() && englishText->second == text && !SameInEveryLanguage(text))
        left << QStringLiteral("%1: \"%2\"").arg(place, text);
    }
    EXPECT_EQ(left, QStringList()) << scene.name << " in " << GetParam();
  }
}

// Every control of every window is announced with a name.
TEST(WindowsForScreenReaders, EveryControlIsNamed) {
  test::UiSandbox sandbox;
  for (const Scene& scene : kScenes) {
    // ReadShown only appends, so without this a scene would be blamed for the controls of earlier
    // ones.
    g_unnamed.clear();
    // Filled because the scene needs it, but not examined: cut texts are the other test's concern.
    QStringList cut;
    scene.open(sandbox, cut);
    EXPECT_EQ(g_unnamed, QStringList()) << scene.name;
  }
}

// Each value is a locale name that the test hands to QLocale.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindows, ::testing::Values("de_DE", "fr_FR", "es_ES"));

}  // namespace
}  // namespace quorvane
