#pragma once
#include <filesystem>
#include <string>

namespace quorvane {

// Where the sound systems of a desktop can be found.
struct SoundSystemPlaces {
  std::filesystem::path runtimeFolder;  // $XDG_RUNTIME_DIR: the sound servers' sockets
  bool serverNamed = false;             // $PULSE_SERVER names a server elsewhere
  std::filesystem::path deviceFolder;   // /dev/snd: the sound cards
};

// The places on this system.
SoundSystemPlaces CurrentSoundSystemPlaces();

// The player's audio outputs, in its own order of preference, limited to those that are
// there: a sound library asked for a server or card that does not exist prints its failure
// on the terminal at every preview. "null" (silence) where none is there.
std::string AvailableAudioOutputs(const SoundSystemPlaces& places);

}  // namespace quorvane
