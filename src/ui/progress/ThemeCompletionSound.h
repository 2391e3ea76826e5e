#pragma once
#include <QString>
#include <memory>

#include "ui/progress/CompletionSound.h"

struct mpv_handle;

namespace quorvane {

// The "complete" sound of the freedesktop sound theme, played through libmpv. Each Play ends
// the sound before it.
class ThemeCompletionSound final : public CompletionSound {
 public:
  // `audioOutput` is an mpv audio output ("null" plays into nothing); empty takes the sound
  // systems this desktop has.
  explicit ThemeCompletionSound(QString audioOutput = {});
  ~ThemeCompletionSound() override;

  void Play() override;
  // True once a Play found the sound and handed it to the player.
  bool started() const { return player_ != nullptr; }

  // The theme's file for the sound, searched in the XDG data folders; empty when not installed.
  static QString SoundFile();

 private:
  struct PlayerDeleter {
    void operator()(mpv_handle* player) const;
  };

  QString audioOutput_;
  std::unique_ptr<mpv_handle, PlayerDeleter> player_;
};

// The one the program uses.
CompletionSound& DesktopCompletionSound();

}  // namespace quorvane
