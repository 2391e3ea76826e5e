#pragma once
#include <QApplication>
#include <QStringList>

namespace quorvane {

// The process: reads the media files named on the command line and runs the main window;
// the process ends when the window closes.
class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  // Runs the main window to its end and returns the process's exit status.
  int InitInstance();

  const QStringList& commandLineFiles() const { return commandLineFiles_; }
  bool filesGiven() const { return filesGiven_; }

 private:
  QStringList commandLineFiles_;
  bool filesGiven_ = false;
};

}  // namespace quorvane
