#include "ui/dialogs/MediaPlayer.h"

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>

#include "engine/CTVException.h"
#include "engine/MediaGraph.h"
#include "ui/dialogs/SoundOutputs.h"
#include "ui/dialogs/VideoSurface.h"
#include "ui/dialogs/VolumeScale.h"

namespace quorvane {
namespace {

constexpr double kLoadTimeoutSeconds = 15.0;
constexpr double kSeekTimeoutSeconds = 5.0;
// How long one wait for an event blocks before pending frames are rendered again.
constexpr double kEventSliceSeconds = 0.01;
// Frames are still rendered, at this size, while no surface shows them: libmpv holds its
// video output back until each frame is rendered.
const QSize kDetachedFrameSize(32, 24);
constexpr double kMediaTimeUnitsPerSecond = 1e7;

std::string& AudioOutputDriver() {
  static std::string driver;
  return driver;
}

void CheckMpv(const std::string& location, int error, const std::string& what) {
  if (error < 0) RaiseOnFailure(location, E_FAIL, what + ": " + mpv_error_string(error));
}

std::string StringProperty(mpv_handle* mpv, const std::string& name) {
  char* value = mpv_get_property_string(mpv, name.c_str());
  if (!value) return {};
  std::string text(value);
  mpv_free(value);
  return text;
}

}  // namespace

MediaPlayer::MediaPlayer() { CreateCore(); }

MediaPlayer::~MediaPlayer() {
  try {
    Close();
  } catch (const CTVException&) {
    // Closing goes on below: what is still held is released all the same.
  }
  Release();
}

void MediaPlayer::SetAudioOutput(std::string driver) { AudioOutputDriver() = std::move(driver); }

void MediaPlayer::CreateCore() {
  // libmpv refuses to start unless numbers are read and written with a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  MpvHandlePtr core(mpv_create());
  if (!core) return;
  const std::pair<const char*, std::string> options[] = {
      {"vo", "libmpv"},
      {"ao", AudioOutputDriver().empty() ? AvailableAudioOutputs(CurrentSoundSystemPlaces()) : AudioOutputDriver()},
      // Without a working sound device the file still plays, silently, and can be trimmed.
      {"audio-fallback-to-null", "yes"},
      {"pause", "yes"},
      // At the end the player stays on the last picture, still running, as a filter graph does.
      {"keep-open", "yes"},
      {"keep-open-pause", "no"},
      // Seeks are exact: the demuxer seeks a second early (some formats' seeks land late) and
      // the decoded frames before the target are dropped, as the converters do.
      {"hr-seek", "yes"},
      {"hr-seek-demuxer-offset", "1"},
      {"audio-display", "no"},
      {"sid", "no"},
      {"osc", "no"},
      {"load-scripts", "no"},
      {"ytdl", "no"},
      // A local file only: no entry of a playlist, no URL, is ever opened from it.
      {"load-unsafe-playlists", "no"},
      {"demuxer-lavf-o", "protocol_whitelist=file"},
      {"input-default-bindings", "no"},
      {"input-vo-keyboard", "no"},
  };
  for (const auto& [name, value] : options) {
    if (!value.empty() && mpv_set_option_string(core.get(), name, value.c_str()) < 0) return;
  }
  if (mpv_initialize(core.get()) < 0) return;
  mpv_render_param parameters[] = {
      {MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context* context = nullptr;
  if (mpv_render_context_create(&context, core.get(), parameters) < 0) return;
  mpv_ = std::move(core);
  render_.reset(context);
  mpv_render_context_set_update_callback(context, &MediaPlayer::OnRenderUpdate, this);
}

void MediaPlayer::Open(const std::string& path) {
  if (!mpv_ || !render_) RaiseOnFailure(CTV_LOCATION(), E_FAIL, "the player could not be created");
  // The player plays what the converters would convert: a source they refuse (no regular
  // file, a playlist) is not handed to libmpv, which would wait on a FIFO or follow a playlist.
  MediaGraph source;
  source.RenderFile(path);
  if (const auto& refusal = source.Refusal())
    RaiseOnFailure(CTV_LOCATION(), VFW_E_CANNOT_RENDER, "cannot play " + path + ": " + refusal->reason);
  DrainEvents();
  const char* command[] = {"loadfile", path.c_str(), nullptr};
  CheckMpv(CTV_LOCATION(), mpv_command(mpv_.get(), command), "loadfile");
  int endError = 0;
  if (!WaitForEvent(MPV_EVENT_FILE_LOADED, kLoadTimeoutSeconds, &endError)) {
    const std::string reason = endError < 0 ? mpv_error_string(endError) : "no file loaded";
    RaiseOnFailure(CTV_LOCATION(), VFW_E_CANNOT_RENDER, "cannot play " + path + ": " + reason);
  }
  // The first picture is ready when playback "restarts" at the start of the file.
  WaitForEvent(MPV_EVENT_PLAYBACK_RESTART, kLoadTimeoutSeconds);
  FindTracks();
  if (!hasAudio_ && !hasVideo_) RaiseOnFailure(CTV_LOCATION(), VFW_E_CANNOT_RENDER, "nothing to play in " + path);
  opened_ = true;
  if (hasAudio_) savedVolume_ = GetVolume();
}

void MediaPlayer::FindTracks() {
  std::int64_t count = 0;
  mpv_get_property(mpv_.get(), "track-list/count", MPV_FORMAT_INT64, &count);
  for (std::int64_t track = 0; track < count; ++track) {
    const std::string prefix = "track-list/" + std::to_string(track) + "/";
    if (StringProperty(mpv_.get(), prefix + "selected") != "yes") continue;
    const std::string type = StringProperty(mpv_.get(), prefix + "type");
    if (type == "audio") hasAudio_ = true;
    if (type == "video" && StringProperty(mpv_.get(), prefix + "albumart") != "yes") hasVideo_ = true;
  }
}

void MediaPlayer::AttachWindow(QWidget* owner) {
  if (!opened_ || !hasVideo_ || !owner || surface_) return;
  surface_ = new VideoSurface(owner);
  surface_->hide();
  connect(surface_, &VideoSurface::resized, this, [this] { RenderFrame(); });
  RenderFrame();
}

bool MediaPlayer::IsAudioOnly() const { return !hasVideo_; }

void MediaPlayer::SetVideoRect(int left, int top, int right, int bottom) {
  if (!surface_ || IsAudioOnly()) return;
  surface_->setGeometry(left, top, right - left, bottom - top);
}

void MediaPlayer::ShowVideo(bool show) {
  if (!surface_ || IsAudioOnly()) return;
  surface_->setVisible(show);
  if (show) surface_->raise();
}

void MediaPlayer::Run() {
  if (opened_) SetProperty("pause", "no");
}

void MediaPlayer::Pause() {
  if (opened_) SetProperty("pause", "yes");
}

void MediaPlayer::Stop() {
  // libmpv has no stopped state that keeps the file: a stopped preview holds its picture.
  if (opened_) SetProperty("pause", "yes");
}

bool MediaPlayer::IsRunning() const {
  if (!opened_) return false;
  int paused = 1;
  return mpv_get_property(mpv_.get(), "pause", MPV_FORMAT_FLAG, &paused) >= 0 && paused == 0;
}

std::int64_t MediaPlayer::GetCurrentPosition() const {
  if (!opened_) return 0;
  const std::int64_t duration = GetDuration();
  // At the end the position is the end, not the start of the last picture.
  if (FlagProperty("eof-reached")) return duration;
  // Streams may begin a little before the file's start or run on past its duration.
  const auto position = static_cast<std::int64_t>(std::llround(DoubleProperty("time-pos") * kMediaTimeUnitsPerSecond));
  return std::clamp<std::int64_t>(position, 0, duration);
}

std::int64_t MediaPlayer::GetDuration() const {
  if (!opened_) return 0;
  return static_cast<std::int64_t>(std::llround(DoubleProperty("duration") * kMediaTimeUnitsPerSecond));
}

void MediaPlayer::SetPosition(std::int64_t position) {
  if (!opened_) return;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.7f", static_cast<double>(position) / kMediaTimeUnitsPerSecond);
  DrainEvents();
  const char* command[] = {"seek", seconds, "absolute+exact", nullptr};
  CheckMpv(CTV_LOCATION(), mpv_command(mpv_.get(), command), "seek");
  WaitForEvent(MPV_EVENT_PLAYBACK_RESTART, kSeekTimeoutSeconds);
}

std::int32_t MediaPlayer::GetVolume() const {
  if (!hasAudio_ || !mpv_) return kSilentVolume;
  double percent = 0.0;
  if (mpv_get_property(mpv_.get(), "volume", MPV_FORMAT_DOUBLE, &percent) < 0) return kSilentVolume;
  return HundredthsDbFromMpvVolume(percent);
}

void MediaPlayer::SetVolume(std::int32_t volume) {
  if (!hasAudio_ || !mpv_) return;
  double percent = MpvVolumeFromHundredthsDb(volume);
  mpv_set_property(mpv_.get(), "volume", MPV_FORMAT_DOUBLE, &percent);
}

bool MediaPlayer::IsMuted() const { return GetVolume() == kSilentVolume; }

void MediaPlayer::Mute(bool on) {
  if (!hasAudio_) return;
  if (on && !IsMuted()) {
    savedVolume_ = GetVolume();
    SetVolume(kSilentVolume);
  } else if (!on && IsMuted()) {
    SetVolume(savedVolume_);
  }
}

void MediaPlayer::Close() {
  if (opened_) Stop();
  Release();
}

void MediaPlayer::Release() {
  delete surface_.data();
  render_.reset();
  mpv_.reset();
  opened_ = false;
  hasVideo_ = false;
  hasAudio_ = false;
}

void MediaPlayer::SetProperty(const char* name, const char* value) {
  CheckMpv(CTV_LOCATION(), mpv_set_property_string(mpv_.get(), name, value), std::string("set ") + name);
}

double MediaPlayer::DoubleProperty(const char* name) const {
  double value = 0.0;
  CheckMpv(CTV_LOCATION(), mpv_get_property(mpv_.get(), name, MPV_FORMAT_DOUBLE, &value), std::string("get ") + name);
  return value;
}

bool MediaPlayer::FlagProperty(const char* name) const {
  int value = 0;
  return mpv_get_property(mpv_.get(), name, MPV_FORMAT_FLAG, &value) >= 0 && value != 0;
}

bool MediaPlayer::WaitForEvent(mpv_event_id wanted, double timeoutSeconds, int* endError) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // The user-interface thread is held here, so the frames libmpv waits on are rendered here.
    if (framePending_) RenderPendingFrame();
    const mpv_event* event = mpv_wait_event(mpv_.get(), kEventSliceSeconds);
    if (event->event_id == wanted) return true;
    if (event->event_id == MPV_EVENT_END_FILE) {
      const auto* end = static_cast<const mpv_event_end_file*>(event->data);
      if (endError && end->reason == MPV_END_FILE_REASON_ERROR) *endError = end->error;
      return false;
    }
  }
  return false;
}

void MediaPlayer::DrainEvents() {
  while (mpv_wait_event(mpv_.get(), 0)->event_id != MPV_EVENT_NONE) {
  }
}

void MediaPlayer::OnRenderUpdate(void* player) {
  // Called on a libmpv thread: the rendering itself happens on the player's thread.
  auto* self = static_cast<MediaPlayer*>(player);
  if (!self->framePending_.exchange(true)) {
    QMetaObject::invokeMethod(self, [self] { self->RenderPendingFrame(); }, Qt::QueuedConnection);
  }
}

void MediaPlayer::RenderPendingFrame() {
  framePending_ = false;
  if (render_ && (mpv_render_context_update(render_.get()) & MPV_RENDER_UPDATE_FRAME)) RenderFrame();
}

void MediaPlayer::RenderFrame() {
  if (!render_) return;
  const QSize size = surface_ && !surface_->size().isEmpty() ? surface_->size() : kDetachedFrameSize;
  QImage frame(size, QImage::Format_RGBX8888);
  int dimensions[2] = {size.width(), size.height()};
  auto stride = static_cast<std::size_t>(frame.bytesPerLine());
  char format[] = "rgb0";
  mpv_render_param parameters[] = {
      {MPV_RENDER_PARAM_SW_SIZE, dimensions},
      {MPV_RENDER_PARAM_SW_FORMAT, format},
      {MPV_RENDER_PARAM_SW_STRIDE, &stride},
      {MPV_RENDER_PARAM_SW_POINTER, frame.bits()},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  if (mpv_render_context_render(render_.get(), parameters) >= 0 && surface_) surface_->SetFrame(std::move(frame));
}

}  // namespace quorvane
