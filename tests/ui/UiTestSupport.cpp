/*
 * Gives the window tests their surroundings: one QApplication for the program, and for each test a
 * temporary folder tree that holds its settings, program and home folders. The sandbox redirects
 * QSettings when it is constructed, so it has to exist before a window or a settings helper opens
 * the store. The free functions then read and write that same store, or reach controls by id.
 */
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <fstream>

#include "ui/ControlIds.h"
#include "ui/main/FolderTreeView.h"
#include "ui/main/MainDialog.h"

namespace quorvane::test {
namespace {

// The widgets need one QApplication for the whole test program.
class QApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { application_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { application_.reset(); }

 private:
  // QApplication keeps references to these for as long as it lives, so they are members and not
  // locals.
  int argc_ = 1;
  char name_[16] = "ui_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// Registered while statics are set up, before the tests run. The test framework takes ownership
// and deletes it.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QApplicationEnvironment);

}  // namespace

namespace fs = std::filesystem;

UiSandbox::UiSandbox() {
  fs::create_directories(root() / "program");
  fs::create_directories(root() / "home");
  // Affects only QSettings objects created afterwards, and holds for the whole process until the
  // next sandbox sets its own path.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString((root() / "config").string()));
  // The clipboard outlives a test: files one test cut or copied would be pasted by the next.
  QGuiApplication::clipboard()->clear();
}

QString UiSandbox::programFolder() const { return QString::fromStdString((root() / "program").string()); }

QString UiSandbox::homeFolder() const { return QString::fromStdString((root() / "home").string()); }

QString UiSandbox::settingsFile() const {
  return QString::fromStdString((root() / "config" / "Tarvelo" / "Plomex.conf").string());
}

fs::path UiSandbox::configIni() const { return root() / "program" / "Config.ini"; }

QString UiSandbox::MakeFile(const std::string& relativePath, std::uintmax_t size) const {
  const fs::path path = root() / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream(path).close();
  // Sets the size without writing any content; the added bytes read as zeros.
  fs::resize_file(path, size);
  return QString::fromStdString(path.string());
}

QString UiSandbox::Folder(const std::string& relativePath) const {
  const fs::path path = root() / relativePath;
  // An existing folder is no error, so this also serves to get the path of one made earlier.
  fs::create_directories(path);
  return QString::fromStdString(path.string());
}

std::unique_ptr<MainDialog> UiSandbox::OpenMainDialog(QStringList commandLineFiles) {
  return std::make_unique<MainDialog>(MainDialogStartup{programFolder(), homeFolder(), std::move(commandLineFiles)},
                                      opener);
}

QVariant Setting(const QString& name) {
  QSettings store(QStringLiteral("Tarvelo"), QStringLiteral("Plomex"));
  return store.value(QStringLiteral("Settings2/") + name);
}

void WriteSetting(const QString& name, const QVariant& value) {
  QSettings store(QStringLiteral("Tarvelo"), QStringLiteral("Plomex"));
  // The store is written out when it goes out of scope, so a later reader finds the value.
  store.setValue(QStringLiteral("Settings2/") + name, value);
}

void SelectFolder(MainDialog& window, const QString& folder) {
  auto* tree = FindControl<FolderTreeView>(&window, ControlId::FolderTree);
  tree->setCurrentIndex(tree->fileSystemModel()->index(folder));
}

QString ControlText(const QWidget& window, int id) {
  if (auto* label = FindControl<QLabel>(&window, id)) return label->text();
  if (auto* button = FindControl<QAbstractButton>(&window, id)) return button->text();
  if (auto* combo = FindControl<QComboBox>(&window, id)) return combo->currentText();
  if (auto* group = FindControl<QGroupBox>(&window, id)) return group->title();
  // A missing control gives a text with its id, so that a failed comparison names it instead of
  // crashing.
  return QStringLiteral("<no control %1>").arg(id);
}

}  // namespace quorvane::test
