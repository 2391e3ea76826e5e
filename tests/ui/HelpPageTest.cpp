// The help page read next to the window: every command the window offers is explained, and
// every control the page names exists.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocumentFragment>

#include "BatchTestSupport.h"
#include "settings/EncoderSettings.h"
#include "ui/dialogs/CTimeEditDlg.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListMenu.h"
#include "ui/progress/ExistingFilePrompt.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {

QString ReadHelpPage() {
  QFile page(QStringLiteral(QUORVANE_HELP_PAGE));
  EXPECT_TRUE(page.open(QIODevice::ReadOnly));
  return QString::fromUtf8(page.readAll());
}

// A control's text as a reader sees it: no "&" marks, no key hint after a tab.
QString Plain(QString text) { return text.remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0).trimmed(); }

// The texts a dialog shows: its title, its buttons, boxes, labels and groups.
QSet<QString> ControlTexts(const QWidget& dialog) {
  QSet<QString> texts{dialog.windowTitle()};
  for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) texts.insert(Plain(group->title()));
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) texts.insert(Plain(button->text()));
  for (const QLabel* label : dialog.findChildren<QLabel*>()) texts.insert(Plain(label->text()));
  texts.remove(QString());
  return texts;
}

TEST(HelpPage, ExplainsEveryCommandAndNamesOnlyControlsThatExist) {
  test::UiSandbox sandbox;
  auto window = sandbox.OpenMainDialog();
  test::BatchDoubles doubles;
  ProgressDialog progress(test::MakeRequest({}, sandbox.Folder("out").toStdString(), 0), doubles.services());
  ExistingFilePrompt prompt(QStringLiteral("?"));
  EncoderSettings settings;
  CTimeEditDlg editTime(settings);
  MediaListMenu menu;

  // The commands: every button and box of each dialog and every item of the list's menu.
  QSet<QString> commands;
  for (const QWidget* dialog : std::initializer_list<const QWidget*>{window.get(), &progress, &prompt, &editTime}) {
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      commands.insert(Plain(button->text()));
    }
  }
  for (const QAction* item : menu.actions()) {
    if (!item->isSeparator()) commands.insert(Plain(item->text()));
  }
  commands.remove(QString());

  const QString html = ReadHelpPage();
  const QString page = QTextDocumentFragment::fromHtml(html).toPlainText();
  for (const QString& command : commands) EXPECT_TRUE(page.contains(command)) << command.toStdString();

  // The names the page sets in bold are texts of the dialogs' controls (the Exit that Stop
  // becomes, and the details' hiding text, included).
  QSet<QString> controls = ControlTexts(*window) + ControlTexts(progress) + ControlTexts(prompt) +
                           ControlTexts(editTime) + commands;
  controls << "Exit" << "<< Advanced" << "Destination" << "Format" << "Loudness" << "Media File List"
           << "Select Directory";
  const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"), QRegularExpression::DotMatchesEverythingOption);
  for (auto match = bold.globalMatch(html); match.hasNext();) {
    const QString name = QTextDocumentFragment::fromHtml(match.next().captured(1)).toPlainText().simplified();
    EXPECT_TRUE(controls.contains(name)) << name.toStdString();
  }
}

}  // namespace
}  // namespace quorvane
