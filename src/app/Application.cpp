#include "app/Application.h"

#include <QDir>
#include <QIcon>

#include "app/CommandLineFiles.h"
#include "app/ProductInfo.h"
#include "settings/ConfigLocation.h"
#include "ui/dialogs/UrlOpener.h"
#include "ui/main/MainDialog.h"

namespace quorvane {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(kProductName);
  setApplicationVersion(kProductVersion);
  setDesktopFileName(QStringLiteral("quorvane"));
  setWindowIcon(QIcon(kAppIconResource));
  // Qt has taken its own options out of the arguments by now.
  const CommandLineFiles parsed = ParseCommandLineFiles(arguments().mid(1));
  commandLineFiles_ = parsed.files;
  filesGiven_ = parsed.filesGiven;
}

int Application::InitInstance() {
  MainDialogStartup startup;
  startup.programFolder = QString::fromStdString(ProgramFolder().string());
  startup.homeFolder = QDir::homePath();
  startup.commandLineFiles = commandLineFiles_;
  MainDialog window(std::move(startup), DesktopUrlOpener());
  window.exec();
  return 0;
}

}  // namespace quorvane
