/*
 * Builds the player's comma-separated output list by looking for sockets and device nodes, without
 * connecting to a sound system. CurrentSoundSystemPlaces reads the environment;
 * AvailableAudioOutputs probes only the places it is given, so a caller can pass other folders.
 */
#include "ui/dialogs/SoundOutputs.h"

#include <cstdlib>
#include <system_error>

namespace quorvane {
namespace {

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

// A card that can play: a playback PCM device node ("pcmC0D0p").
bool HasPlaybackDevice(const std::filesystem::path& folder) {
  std::error_code error;
  // A missing or unreadable folder sets error and ends the loop before its first pass, which reads
  // as no card instead of throwing.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
  }
  return false;
}

}  // namespace

SoundSystemPlaces CurrentSoundSystemPlaces() {
  SoundSystemPlaces places;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) places.runtimeFolder = runtime;
  const char* server = std::getenv("PULSE_SERVER");
  places.serverNamed = server && *server;
  places.deviceFolder = "/dev/snd";
  return places;
}

std::string AvailableAudioOutputs(const SoundSystemPlaces& places) {
  std::string outputs;
  const auto add = [&outputs](const char* name) { outputs += (outputs.empty() ? "" : ",") + std::string(name); };
  // An empty folder must be ruled out first: joined with "pipewire-0" it would give a path
  // relative to the working directory.
  const bool runtime = !places.runtimeFolder.empty();
  if (runtime && Exists(places.runtimeFolder / "pipewire-0")) add("pipewire");
  if (places.serverNamed || (runtime && Exists(places.runtimeFolder / "pulse" / "native"))) add("pulse");
  if (HasPlaybackDevice(places.deviceFolder)) add("alsa");
  return outputs.empty() ? "null" : outputs;
}

}  // namespace quorvane
