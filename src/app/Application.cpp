#include "app/Application.h"

#include <QDir>
#include <QIcon>

#include "app/CommandLineFiles.h"
#include "ui/common/PathText.h"
#include "ui/common/ProductInfo.h"
#include "ui/common/Translations.h"
#include "settings/ConfigLocation.h"
#include "ui/dialogs/UrlOpener.h"
#include "ui/main/MainDialog.h"

namespace quorvane {
namespace {

// The arguments as the file system spells them: a file name that is not UTF-8 must still name
// its file (QCoreApplication::arguments() would turn such bytes into U+FFFD).
QStringList ArgumentTexts(int argc, char** argv) {
  QStringList texts;
  for (int index = 1; index < argc; ++index) texts.append(PathText(argv[index]));
  return texts;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(kProductName);
  setApplicationVersion(kProductVersion);
  setDesktopFileName(QString::fromLatin1(kAppId));
  setWindowIcon(QIcon(kAppIconResource));
  // Qt has taken its own options out of argc and argv by now.
  const CommandLineFiles parsed = ParseCommandLineFiles(ArgumentTexts(argc, argv));
  commandLineFiles_ = parsed.files;
  filesGiven_ = parsed.filesGiven;
}

int Application::InitInstance() {
  MainDialogStartup startup;
  startup.programFolder = QString::fromStdString(ProgramFolder().string());
  UseLanguage(QLocale(), startup.programFolder);
  startup.homeFolder = QDir::homePath();
  startup.commandLineFiles = commandLineFiles_;
  MainDialog window(std::move(startup), DesktopUrlOpener());
  window.exec();
  return 0;
}

}  // namespace quorvane
