// Which sound outputs a preview uses: only those the desktop has, so that a machine without
// sound previews silently instead of filling the terminal with the sound libraries' failures.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <QTest>
#include <fstream>
#include <iterator>

#include "PreviewTestSupport.h"
#include "UiTestSupport.h"
#include "support/TestMedia.h"
#include "ui/dialogs/MediaPlayer.h"
#include "ui/dialogs/SoundOutputs.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

TEST(SoundOutputs, OnlyTheSoundSystemsThatAreThere) {
  const struct {
    const char* name;
    // Paths below the runtime folder; a file's mere presence stands for a running sound server.
    std::vector<const char*> runtimeFiles;
    bool serverNamed;
    // ALSA names a playback device with a final p and a capture device with a final c, so pcmC0D0c
    // alone gives no output.
    std::vector<const char*> devices;
    const char* outputs;
  } cases[] = {
      {"nothing", {}, false, {}, "null"},
      {"a capture-only card", {}, false, {"controlC0", "pcmC0D0c", "timer"}, "null"},
      {"a card", {}, false, {"controlC0", "pcmC0D0p"}, "alsa"},
      {"a pulse socket", {"pulse/native"}, false, {}, "pulse"},
      {"a named pulse server", {}, true, {}, "pulse"},
      {"pipewire with its pulse socket and a card", {"pipewire-0", "pulse/native"}, false, {"pcmC1D3p"},
       "pipewire,pulse,alsa"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that no socket or device of an earlier one is found.
    test::TempDir dir;
    SoundSystemPlaces places{dir.path() / "run", c.serverNamed, dir.path() / "snd"};
    fs::create_directories(places.deviceFolder);
    for (const char* file : c.runtimeFiles) {
      // The socket may lie one folder down, as pulse/native does. A case without runtime files
      // leaves the runtime folder missing altogether.
      fs::create_directories((places.runtimeFolder / file).parent_path());
      std::ofstream(places.runtimeFolder / file);
    }
    for (const char* device : c.devices) std::ofstream(places.deviceFolder / device);
    EXPECT_EQ(AvailableAudioOutputs(places), c.outputs) << c.name;
  }
  EXPECT_EQ(AvailableAudioOutputs(SoundSystemPlaces{}), "null") << "no runtime folder, no device folder";
}

// What the process writes to its standard error while `work` runs.
template <class Work>
std::string StandardErrorOf(Work work) {
  test::TempDir dir;
  const std::string captured = (dir.path() / "stderr").string();
  // Text already buffered must go to the old place before the descriptor is switched.
  std::fflush(stderr);
  // The descriptor is redirected, not the C++ stream, so that what C libraries write to standard
  // error is caught too. The copy kept here brings the old target back.
  const int saved = dup(STDERR_FILENO);
  const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, STDERR_FILENO);
  close(file);
  work();
  // Flushed while the file is still in place; otherwise late text would land on the terminal and
  // be missed.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::ifstream in(captured);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SoundOutputs, APreviewOnThisMachineSaysNothing) {
  if (AvailableAudioOutputs(CurrentSoundSystemPlaces()) != "null") GTEST_SKIP() << "this machine has sound";
  MediaPlayer::SetAudioOutput("");
  const std::string said = StandardErrorOf([] {
    MediaPlayer player;
    player.Open(test::MediaPath("pcm16.wav"));
    player.Run();
    // Gives playback time to start and to complain.
    QTest::qWait(300);
    player.Pause();
  });
  // The choice is static and outlasts the player, so it is set again before the check.
  MediaPlayer::SetAudioOutput("null");
  EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace quorvane
