/*
 * Finds the desktop theme's sound and starts it in a libmpv player without waiting for it to end.
 * Play gives up silently when there is no sound file or the player cannot be made, started or
 * given the file; a half-made player is then destroyed on return and player_ stays empty. The
 * player must outlive Play, so player_ holds it until the next call or until the object goes.
 */
#include "ui/progress/ThemeCompletionSound.h"

#include <mpv/client.h>

#include <QStandardPaths>
#include <clocale>
#include <string>

#include "ui/dialogs/SoundOutputs.h"

namespace quorvane {
namespace {

const char* const kSoundName = "complete";
const char* const kTheme = "freedesktop";
// The theme may hold any of these; freedesktop sound themes list them in this order.
const char* const kExtensions[] = {".oga", ".ogg", ".wav"};

}  // namespace

ThemeCompletionSound::ThemeCompletionSound(QString audioOutput) : audioOutput_(std::move(audioOutput)) {}

ThemeCompletionSound::~ThemeCompletionSound() = default;

void ThemeCompletionSound::PlayerDeleter::operator()(mpv_handle* player) const { mpv_terminate_destroy(player); }

QString ThemeCompletionSound::SoundFile() {
  // The extension outranks the folder: an .oga in a system folder is taken before an .ogg in the
  // user's own.
  for (const char* extension : kExtensions) {
    const QString relative = QStringLiteral("sounds/%1/stereo/%2%3").arg(kTheme, kSoundName, extension);
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (!found.isEmpty()) return found;
  }
  return {};
}

void ThemeCompletionSound::Play() {
  // Ends the earlier sound first, also when no new one follows.
  player_.reset();
  const QString file = SoundFile();
  if (file.isEmpty()) return;
  // libmpv refuses to start unless numbers are read and written the C way.
  std::setlocale(LC_NUMERIC, "C");
  std::unique_ptr<mpv_handle, PlayerDeleter> player(mpv_create());
  if (!player) return;
  mpv_set_option_string(player.get(), "video", "no");
  mpv_set_option_string(player.get(), "audio-display", "no");
  mpv_set_option_string(player.get(), "load-scripts", "no");
  const std::string output =
      audioOutput_.isEmpty() ? AvailableAudioOutputs(CurrentSoundSystemPlaces()) : audioOutput_.toStdString();
  mpv_set_option_string(player.get(), "ao", output.c_str());
  if (mpv_initialize(player.get()) < 0) return;
  const QByteArray path = file.toUtf8();
  const char* command[] = {"loadfile", path.constData(), nullptr};
  if (mpv_command_async(player.get(), 0, command) < 0) return;
  // Loading goes on in the background; letting the player go here would cut the sound off.
  player_ = std::move(player);
}

CompletionSound& DesktopCompletionSound() {
  static ThemeCompletionSound sound;
  return sound;
}

}  // namespace quorvane
