// Times the main window with the real controls, offscreen:
//   listing WORKDIR  lists a folder of 10,000 media files (sizes and types read, rows shown)
//   search WORKDIR   searches a tree of 50,000 media files in subfolders in the background and
//                    measures how late a 10 ms timer on the window's thread fires meanwhile
//   batch FORMAT OUTDIR FILE...  converts the files to FORMAT (wav, wma, mp3, ogg, flac, opus or
//                    m4a, at the window's default settings) as a batch started from the window
//                    does: the progress dialog runs it
// The folders are made under WORKDIR on first use (sparse files of varied sizes).
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "ui/ControlIds.h"
#include "ui/dialogs/UrlOpener.h"
#include "ui/main/FolderTreeView.h"
#include "ui/main/MainDialog.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/CompletionSound.h"
#include "ui/progress/PowerControl.h"
#include "ui/progress/ProgressDialog.h"

namespace fs = std::filesystem;
using namespace quorvane;

namespace {

// Half of the types have the list's own images, half an icon of their MIME type.
const char* const kEndings[] = {"mp3", "wav", "wma", "rm", "avi", "mpg", "flac", "opus", "m4a", "mkv", "ogg", "ts"};
// The table holds 12 endings, so a file's number modulo 12 spreads the types evenly over the
// folders.
constexpr int kEndingCount = sizeof(kEndings) / sizeof(kEndings[0]);

// Reports success without opening the address, so that a run starts no browser.
class NoOpener final : public UrlOpener {
 public:
  bool Open(const QUrl&) override { return true; }
};

// Gives the batch no sleep inhibition to hold and reports a power-off as successful without doing
// one, so a benchmark leaves the machine's power state alone.
class NoPower final : public PowerControl {
 public:
  std::unique_ptr<SleepInhibition> InhibitSleep(const QString&) override { return nullptr; }
  bool PowerOff(QString&) override { return true; }
};

class NoSound final : public CompletionSound {
 public:
  void Play() override {}
};

// Creates `count` files numbered from firstNumber. The number alone decides name, type and size,
// so each run works on the same mix: number 13 gives 13 % 12 = 1, hence "track 13.wav", with 13 *
// 1733 = 22529 bytes.
void MakeFiles(const fs::path& folder, int count, int firstNumber) {
  fs::create_directories(folder);
  for (int n = 0; n < count; ++n) {
    const int number = firstNumber + n;
    const fs::path file = folder / ("track " + std::to_string(number) + "." + kEndings[number % kEndingCount]);
    std::ofstream(file).close();
    // The file must exist before it can be resized. Growing it writes no data, and the remainder
    // keeps sizes between 0 and 7918 * 1733 = 13,721,894 bytes.
    fs::resize_file(file, static_cast<std::uintmax_t>(number % 7919) * 1733);
  }
}

fs::path ListingFolder(const fs::path& work) {
  const fs::path folder = work / "listing10k-mixed";
  // The marker is written last, so a fill that was cut short is done again on the next run.
  // RunListing expects 10000 rows, so the marker must not be listed as a media file.
  if (!fs::exists(folder / "done")) {
    MakeFiles(folder, 10000, 0);
    std::ofstream(folder / "done").close();
  }
  return folder;
}

fs::path SearchFolder(const fs::path& work) {
  const fs::path folder = work / "search50k-mixed";
  if (!fs::exists(folder / "done")) {
    // 100 folders of 500 make the 50,000 files, and the offset keeps the numbers running on:
    // "album 3" holds tracks 1500 to 1999.
    for (int sub = 0; sub < 100; ++sub) MakeFiles(folder / ("album " + std::to_string(sub)) / "disc", 500, sub * 500);
    std::ofstream(folder / "done").close();
  }
  return folder;
}

void SelectFolder(MainDialog& window, const QString& folder) {
  auto* tree = FindControl<FolderTreeView>(&window, ControlId::FolderTree);
  tree->setCurrentIndex(tree->fileSystemModel()->index(folder));
}

int RunListing(MainDialog& window, const fs::path& work) {
  // Made before the clock starts, so creating the files on first use is not timed.
  const QString folder = QString::fromStdString(ListingFolder(work).string());
  MediaListCtrl& list = window.mediaList();
  QElapsedTimer clock;
  clock.start();
  SelectFolder(window, folder);
  // Paints at once instead of waiting for the event loop, so the time covers showing the rows as
  // well as reading them.
  list.viewport()->repaint();
  const qint64 ms = clock.elapsed();
  std::printf("listing: %d rows in %lld ms (limit 1000 ms) %s\n", list.RowCount(), static_cast<long long>(ms),
              list.RowCount() == 10000 && ms <= 1000 ? "PASS" : "FAIL");
  return list.RowCount() == 10000 && ms <= 1000 ? 0 : 1;
}

int RunSearch(QApplication& app, MainDialog& window, const fs::path& work) {
  const QString folder = QString::fromStdString(SearchFolder(work).string());
  SelectFolder(window, folder);
  auto* count = FindControl<QLabel>(&window, ControlId::CheckedCount);
  // The label's text once every file is listed and none is checked; it doubles as the end signal
  // of the search.
  const QString done = QStringLiteral("(0/50000)");

  constexpr int kTickMs = 10;
  QElapsedTimer clock;
  QElapsedTimer sinceTick;
  qint64 worstLateMs = 0;
  int ticks = 0;
  QTimer ping;
  ping.setTimerType(Qt::PreciseTimer);
  ping.setInterval(kTickMs);
  QObject::connect(&ping, &QTimer::timeout, [&] {
    // restart() returns the time since the previous tick and begins the next interval. A tick that
    // comes 35 ms after the last one is 25 ms late.
    worstLateMs = std::max(worstLateMs, sinceTick.restart() - kTickMs);
    ++ticks;
    // After two minutes the loop ends anyway; without the expected text in the label the run then
    // fails.
    if (count->text() == done || clock.elapsed() > 120000) app.quit();
  });
  clock.start();
  sinceTick.start();
  ping.start();
  // The timers already run when the click comes, so time the click itself takes on this thread
  // shows up as a late tick.
  FindControl<QCheckBox>(&window, ControlId::SearchSubdirectories)->click();
  app.exec();
  const bool ok = count->text() == done && worstLateMs <= 100;
  std::printf("search: %d rows in %lld ms; window answered every tick, latest by %lld ms (limit 100 ms) over %d ticks %s\n",
              window.mediaList().RowCount(), static_cast<long long>(clock.elapsed()), static_cast<long long>(worstLateMs),
              ticks, ok ? "PASS" : "FAIL");
  return ok ? 0 : 1;
}

int RunBatch(QApplication& app, MainDialog& window, const QString& format, const fs::path& destination,
             const QStringList& sources) {
  const QStringList formats{"wav", "wma", "mp3", "ogg", "flac", "opus", "m4a"};
  if (!formats.contains(format)) {
    std::fprintf(stderr, "unknown format %s\n", format.toLocal8Bit().constData());
    return 2;
  }
  BatchRequest request;
  request.mediaList = &window.mediaList();
  for (const QString& source : sources) request.sources.push_back({source, nullptr, "-1", "-1"});
  request.destinationChoice = QString::fromStdString(destination.string());
  request.formatName = format;
  // The position in the list is used as the format code, so the order of `formats` must match the
  // codes: wav is 0, mp3 is 2.
  request.encoderSettings.General.OutputFormat = static_cast<std::int32_t>(formats.indexOf(format));
  NoOpener opener;
  NoPower power;
  NoSound sound;
  ProgressDialog dialog(request, BatchServices{&opener, &power, &sound});
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (dialog.batchFinished()) app.quit();
  });
  poll.start(10);
  dialog.show();
  app.exec();
  std::printf("batch: %lld files in %lld ms\n", static_cast<long long>(sources.size()),
              static_cast<long long>(clock.elapsed()));
  std::printf("%s\n", dialog.logText().toStdString().c_str());
  return dialog.logText().contains(QStringLiteral("Failed:0")) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s listing|search WORKDIR, or %s batch FORMAT OUTDIR FILE...\n", argv[0], argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const bool batch = mode == "batch";
  if (batch && argc < 4) {
    std::fprintf(stderr, "usage: %s batch FORMAT OUTDIR FILE...\n", argv[0]);
    return 2;
  }
  const fs::path work = fs::absolute(argv[batch ? 3 : 2]);
  // Settings and Config.ini of a run stay in a folder of their own.
  QTemporaryDir settingsHome;
  // Must be set before the application and the window exist, since QSettings looks it up when it
  // first resolves its paths.
  qputenv("XDG_CONFIG_HOME", settingsHome.path().toUtf8());
  QApplication app(argc, argv);
  NoOpener opener;
  MainDialog window(MainDialogStartup{settingsHome.path(), settingsHome.path(), {}}, opener);
  window.show();
  // Lets the window finish showing, so that this work is not counted in the measurement.
  QApplication::processEvents();
  if (mode == "listing") return RunListing(window, work);
  if (mode == "search") return RunSearch(app, window, work);
  if (batch) {
    QStringList sources;
    for (int i = 4; i < argc; ++i) sources.append(QString::fromLocal8Bit(argv[i]));
    return RunBatch(app, window, QString::fromLocal8Bit(argv[2]), work, sources);
  }
  std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  return 2;
}
