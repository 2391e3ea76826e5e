// The end-of-batch sound: where the theme's file is looked for, and playing it into mpv's
// null output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestMedia.h"
#include "ui/progress/ThemeCompletionSound.h"
#include "writers/ScopedEnvironment.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;

// Leaves an empty file, creating the folders above it. That is enough here, since the lookup is
// tested and the file is not played.
void Touch(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path).close();
}

TEST(ThemeCompletionSound, FindsTheThemesSoundInTheDataFolders) {
  test::TempDir home;
  test::TempDir system;
  // Both variables point to empty folders, so a sound theme installed on the machine cannot answer
  // the lookup.
  test::ScopedEnvironment dataHome("XDG_DATA_HOME", home.path().string());
  test::ScopedEnvironment dataDirs("XDG_DATA_DIRS", system.path().string());
  const fs::path stereo = "sounds/freedesktop/stereo";

  EXPECT_TRUE(ThemeCompletionSound::SoundFile().isEmpty());
  ThemeCompletionSound silent("null");
  // With no file found, Play must return without starting anything.
  silent.Play();
  EXPECT_FALSE(silent.started());

  // The files are added from the least to the most preferred, and each must displace the one
  // before: the wav alone, then the oga beside it, then the oga in the user's folder.
  Touch(system.path() / stereo / "complete.wav");
  EXPECT_EQ(ThemeCompletionSound::SoundFile().toStdString(), (system.path() / stereo / "complete.wav").string());
  Touch(system.path() / stereo / "complete.oga");
  EXPECT_EQ(ThemeCompletionSound::SoundFile().toStdString(), (system.path() / stereo / "complete.oga").string());
  // The user's own data folder comes first.
  Touch(home.path() / stereo / "complete.oga");
  EXPECT_EQ(ThemeCompletionSound::SoundFile().toStdString(), (home.path() / stereo / "complete.oga").string());
}

TEST(ThemeCompletionSound, PlaysTheInstalledSoundAgainAndAgain) {
  test::ScopedEnvironment dataDirs("XDG_DATA_DIRS", "/usr/share");
  if (ThemeCompletionSound::SoundFile().isEmpty()) GTEST_SKIP() << "sound-theme-freedesktop is not installed";
  ThemeCompletionSound sound("null");
  sound.Play();
  EXPECT_TRUE(sound.started());
  // The second call on the same object checks that a player already started can be used again.
  sound.Play();
  EXPECT_TRUE(sound.started());
}

}  // namespace
}  // namespace quorvane
