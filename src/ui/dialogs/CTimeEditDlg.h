#pragma once
#include <QDialog>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/dialogs/MediaPlayer.h"

namespace Ui {
class CTimeEditDlg;
}

namespace quorvane {

struct EncoderSettings;

// A part of a media file in ten-thousandths of its duration (0 to 10000); -1 is an open end.
struct TrimRange {
  std::int64_t begin = -1;
  std::int64_t end = -1;
};

// "Edit Time": cuts one media file down to the part to convert. Two preview players show the
// file side by side, the left one at the start of the part and the right one at its stop; a
// click on a picture plays or pauses it without moving the marks. The two-thumb slider spans
// the whole file; the start and stop fields show and take times to the millisecond.
class CTimeEditDlg : public QDialog {
  Q_OBJECT

 public:
  // The "Mute" choice is read from and written to `settings`.
  explicit CTimeEditDlg(EncoderSettings& settings, QWidget* owner = nullptr);
  ~CTimeEditDlg() override;

  void SetFilePath(const QString& path);
  void SetTrimRange(std::int64_t start, std::int64_t stop);
  // The chosen part, valid once the dialog ended with OK. OK is refused while the part is empty.
  TrimRange GetTrimRange() const { return {rangeStart_, rangeStop_}; }

  const MediaPlayer& startPlayer() const { return startPlayer_; }
  const MediaPlayer& stopPlayer() const { return stopPlayer_; }

 public Q_SLOTS:
  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // What an exception in a piece of work does: close the dialog, report it, or nothing.
  enum class Guard { Opening, Action, Tick };
  // Runs `work`; false when it failed.
  bool Guarded(Guard guard, const std::function<void()>& work);

  void OnInitDialog();
  void OpenPlayers();
  void OnRangeChanged(int part, bool final);
  void OnTimer();
  // A time typed into the start or stop field moves that thumb there.
  void OnTimeTyped(int part);
  void OnMute();
  void TogglePlayerAt(const QWidget& frame, MediaPlayer& player, QPoint globalPoint);
  bool MuteChecked() const;
  void ShowData();
  bool RangeIsEmpty() const;
  QString TimeText(std::int64_t tenThousandths) const;

  std::unique_ptr<Ui::CTimeEditDlg> ui_;
  EncoderSettings& settings_;
  MediaPlayer startPlayer_;
  MediaPlayer stopPlayer_;
  QString filePath_;
  QString clickHint_;
  std::int64_t rangeStart_ = -1;
  std::int64_t rangeStop_ = -1;
  std::int64_t selectedLength_ = -1;
  double unitLength_ = 0.0;  // one ten-thousandth of the duration, in 100-ns units
  QTimer timer_;
  int mute_ = 0;
  bool opening_ = false;
  bool closed_ = false;
};

}  // namespace quorvane
