#pragma once
#include <QImage>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <string>

#include "ui/dialogs/MpvHandles.h"

class QWidget;

namespace quorvane {

class VideoSurface;

// Plays one media file for preview, on libmpv with its software renderer. The picture goes into
// a child of an owner window, over a rectangle the owner gives. Positions and durations are in
// 100-ns units, volumes in hundredths of a decibel (0 full, -10000 silence). Operations that
// fail raise CTVException of kind PlatformFailure; an operation whose part of the player is
// missing (nothing opened, no audio, no video) does nothing and answers the empty value.
// User-interface thread only.
class MediaPlayer : public QObject {
  Q_OBJECT

 public:
  MediaPlayer();
  ~MediaPlayer() override;
  MediaPlayer(const MediaPlayer&) = delete;
  MediaPlayer& operator=(const MediaPlayer&) = delete;

  // The audio output players created from now on use, by libmpv's driver name ("null" plays
  // nothing); empty takes the sound systems this desktop has.
  static void SetAudioOutput(std::string driver);

  // Loads the file and waits until its first picture is ready; starts paused.
  void Open(const std::string& path);
  // Creates the picture's surface as a child of `owner`; for files with video only.
  void AttachWindow(QWidget* owner);
  bool IsAudioOnly() const;
  // Places the picture over this rectangle of the owner (right and bottom exclusive).
  void SetVideoRect(int left, int top, int right, int bottom);
  void ShowVideo(bool show);

  void Run();
  void Pause();
  void Stop();
  bool IsRunning() const;

  std::int64_t GetCurrentPosition() const;
  std::int64_t GetDuration() const;
  // Moves the current position exactly and waits for the picture there; the stop stays.
  void SetPosition(std::int64_t position);

  std::int32_t GetVolume() const;
  void SetVolume(std::int32_t volume);
  bool IsMuted() const;
  // Muting saves the volume it silences; unmuting restores it. Muting twice keeps the first save.
  void Mute(bool on);

  // Stops, takes the picture off the owner and releases libmpv. The player is not reopened.
  void Close();

 private:
  void CreateCore();
  void Release();
  void SetProperty(const char* name, const char* value);
  // Waits for `wanted`, rendering frames meanwhile; false on timeout or when the file ended.
  bool WaitForEvent(mpv_event_id wanted, double timeoutSeconds, int* endError = nullptr);
  void DrainEvents();
  void FindTracks();
  double DoubleProperty(const char* name) const;
  bool FlagProperty(const char* name) const;
  static void OnRenderUpdate(void* player);
  void RenderPendingFrame();
  void RenderFrame();

  MpvHandlePtr mpv_;
  MpvRenderContextPtr render_;
  QPointer<VideoSurface> surface_;
  std::atomic<bool> framePending_{false};
  bool opened_ = false;
  bool hasVideo_ = false;
  bool hasAudio_ = false;
  std::int32_t savedVolume_ = 0;
};

}  // namespace quorvane
