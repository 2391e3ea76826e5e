#pragma once
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <cstdint>
#include <ostream>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/TestMedia.h"
#include "ui/dialogs/UrlOpener.h"

class QWidget;

namespace quorvane {
class MainDialog;
}

namespace quorvane::test {

// Remembers the addresses it is asked to open instead of opening them. With `fails` set it
// answers as a desktop with no application for them does.
class RecordingOpener final : public UrlOpener {
 public:
  bool Open(const QUrl& url) override {
    opened.push_back(url);
    return !fails;
  }
  std::vector<QUrl> opened;
  bool fails = false;
};

// A fresh settings store, program folder (for Config.ini), home folder and clipboard per test.
class UiSandbox {
 public:
  UiSandbox();
  const std::filesystem::path& root() const { return dir_.path(); }
  QString programFolder() const;
  QString homeFolder() const;
  QString settingsFile() const;  // where QSettings("Tarvelo", "Plomex") writes
  std::filesystem::path configIni() const;

  // Creates a file of the given size (and its folders); returns its path.
  QString MakeFile(const std::string& relativePath, std::uintmax_t size = 0) const;
  QString Folder(const std::string& relativePath) const;

  std::unique_ptr<MainDialog> OpenMainDialog(QStringList commandLineFiles = {});
  RecordingOpener opener;

 private:
  TempDir dir_;
};

// A value of the per-user settings store (section "Settings2"); invalid when absent.
QVariant Setting(const QString& name);
void WriteSetting(const QString& name, const QVariant& value);

// Selects a folder in the main window's folder tree, as a click does.
void SelectFolder(MainDialog& window, const QString& folder);

// The main window's visible texts of one control, found by id.
QString ControlText(const QWidget& window, int id);

// The shown dialog of a type: the modal one, else a visible window (a prompt that leaves its
// owner usable is not modal).
template <class Dialog>
Dialog* ShownDialog() {
  if (auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget())) return modal;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<Dialog*>(window); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// Calls `open`, which shows a dialog and waits for it, and runs `action` on that dialog once
// it is up.
template <class Dialog, class Action, class Open>
void WithModal(Action action, Open open) {
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = ShownDialog<Dialog>()) {
      poll.stop();
      action(*dialog);
    }
  });
  poll.start();
  open();
}

}  // namespace quorvane::test

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
