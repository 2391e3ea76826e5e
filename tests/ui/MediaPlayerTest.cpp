/*
 * Opens real fixture files in a MediaPlayer and checks its answers about duration, position,
 * running state and volume, then the picture it lays over an owner widget. Each test builds its
 * own player, so no state passes from one to another; two parameterized suites repeat a body over
 * a list of files. Times are integer counts scaled by kSecond and kMillisecond, mostly compared
 * with a tolerance, since a seek may land beside its target. A player that has no file open, or
 * whose Open threw, must still answer queries with fixed empty values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <QWidget>

#include "PreviewTestSupport.h"
#include "support/Watchdog.h"
#include "UiTestSupport.h"
#include "engine/CTVException.h"
#include "engine/MediaGraph.h"
#include "ui/dialogs/MediaPlayer.h"
#include "ui/dialogs/VideoSurface.h"

namespace quorvane {
namespace {

using test::kMillisecond;
using test::kSecond;
using test::MediaPath;

// The longest a precise seek may land away from its target: one frame of the slowest fixture
// (15 fps) and mpv's own tolerance.
constexpr std::int64_t kSeekTolerance = 72 * kMillisecond;

// One media file and what the player must say of it. The two flags are separate because {false,
// false}, as for video_only.avi, means a picture without sound, while {true, true} is a sound
// file.
struct Fixture {
  const char* file;
  bool audioOnly;
  bool hasAudio;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in Fixture's
// namespace; failures then name the file instead of dumping the struct's bytes.
void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.file; }

class PlayerOnFixture : public testing::TestWithParam<Fixture> {};

// The converters cut at duration x value x 0.0001 of the duration the graph reports; the
// preview shows the same instant only if both report the same duration.
TEST_P(PlayerOnFixture, ReportsTheConvertersDurationAndWhatItRenders) {
  const Fixture& fixture = GetParam();
  const std::string path = MediaPath(fixture.file);
  MediaGraph graph;
  // A negative result means failure. The ASSERT forms end the test here, so the comparison below
  // does not run on a graphDuration that was not filled in.
  ASSERT_GE(graph.RenderFile(path), 0);
  std::int64_t graphDuration = 0;
  ASSERT_GE(graph.GetDuration(graphDuration), 0);

  MediaPlayer player;
  player.Open(path);
  EXPECT_TRUE(test::TimesNear(player.GetDuration(), graphDuration, 10 * kMillisecond));
  EXPECT_EQ(player.IsAudioOnly(), fixture.audioOnly);
  EXPECT_EQ(player.IsMuted(), !fixture.hasAudio) << "a player without audio counts as muted";
  EXPECT_TRUE(test::TimesNear(player.GetCurrentPosition(), 0, 100 * kMillisecond)) << "it opens on its first picture";
  EXPECT_FALSE(player.IsRunning()) << "a player opens paused";
  // Half of the player's own duration is a valid target for each fixture, however long it is. The
  // player is still paused, so the position read back is where the seek landed and not where
  // playback has moved on to.
  const std::int64_t middle = player.GetDuration() / 2;
  player.SetPosition(middle);
  EXPECT_TRUE(test::TimesNear(player.GetCurrentPosition(), middle, kSeekTolerance));
}

// GoogleTest allows only letters, digits and underscores in these names and wants them unique, so
// the file name goes through TestName instead of standing as it is, dot included.
INSTANTIATE_TEST_SUITE_P(Fixtures, PlayerOnFixture,
                         testing::Values(Fixture{"clip.wmv", false, true}, Fixture{"clip.mpg", false, true},
                                         Fixture{"clip.rm", false, true}, Fixture{"clip.avi", false, true},
                                         Fixture{"clip.mov", false, true}, Fixture{"video_only.avi", false, false},
                                         Fixture{"tone.mp3", true, true}, Fixture{"sixty_seconds.mp3", true, true},
                                         Fixture{"tone.wma", true, true},
                                         Fixture{"sixty_seconds.wav", true, true}, Fixture{"pcm24.wav", true, true}),
                         [](const auto& p) { return test::TestName(p.param.file); });

TEST(MediaPlayer, FailsToOpenWhatItCannotPlayAndThenAnswersEmpty) {
  test::TempDir dir;
  // Three ways to fail: contents that are not media, an empty file, and a path in the fresh
  // temporary folder where nothing was created.
  for (const std::string& path : {MediaPath("not_media.wav"), MediaPath("empty.mp3"), dir.File("missing.mp3")}) {
    SCOPED_TRACE(path);
    MediaPlayer player;
    try {
      player.Open(path);
      // Reached only when Open returns normally; without it a missing exception would let the case
      // pass unnoticed.
      ADD_FAILURE() << "Open succeeded";
    } catch (const CTVException& failure) {
      EXPECT_EQ(failure.kind, ExceptionKind::PlatformFailure);
      EXPECT_LT(failure.code, 0);
    }
    // After a failed Open these calls must have no effect: Run does not start anything and the
    // seek to one second does not show in the position, which stays 0.
    player.Run();
    player.SetPosition(kSecond);
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(player.GetCurrentPosition(), 0);
    EXPECT_EQ(player.GetDuration(), 0);
  }
}

// What the converters refuse is refused here too, before libmpv could wait on a FIFO or open
// the media a playlist names.
TEST(MediaPlayer, RefusesWhatIsNoRegularFileAndPlaylists) {
  test::TempDir dir;
  const std::string fifo = dir.File("x.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string playlist = dir.File("song.avi");
  // Both playlists carry media extensions, so only their contents give them away. Each names the
  // playable tone.mp3, so a player that followed the entry would open it and end at ADD_FAILURE.
  const std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + MediaPath("tone.mp3") + "\n";
  test::WriteFileBytes(playlist, std::vector<std::uint8_t>(text.begin(), text.end()));
  const std::string concat = dir.File("list.wav");
  const std::string script = "ffconcat version 1.0\nfile '" + MediaPath("tone.mp3") + "'\n";
  test::WriteFileBytes(concat, std::vector<std::uint8_t>(script.begin(), script.end()));
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {{fifo, "it is not a regular file (a FIFO)"},
               {playlist, "it is a playlist, not a media file"},
               {concat, "it is a playlist, not a media file"}};
  for (const auto& c : cases) {
    // Opening a FIFO for reading normally blocks until a writer comes, and none comes here, so
    // each case runs under a 30 second watchdog.
    test::Watchdog watchdog("opening " + c.path, std::chrono::seconds(30));
    MediaPlayer player;
    try {
      player.Open(c.path);
      ADD_FAILURE() << c.path << " opened";
    } catch (const CTVException& failure) {
      // The whole message is compared, path and reason included, so a file that is refused for
      // some other reason fails the test too.
      EXPECT_EQ(failure.message, "cannot play " + c.path + ": " + c.reason);
    }
    EXPECT_EQ(player.GetDuration(), 0) << c.path;
  }
}

TEST(MediaPlayer, AnswersEmptyBeforeAnyFileIsOpened) {
  MediaPlayer player;
  EXPECT_EQ(player.GetCurrentPosition(), 0);
  EXPECT_EQ(player.GetDuration(), 0);
  EXPECT_FALSE(player.IsRunning());
  // -10000 is also the volume a muted player reports, so a player without a file counts as silent.
  EXPECT_EQ(player.GetVolume(), -10000);
  EXPECT_TRUE(player.IsAudioOnly());
}

TEST(MediaPlayer, IsRunningFollowsEveryStateChange) {
  MediaPlayer player;
  player.Open(MediaPath("sixty_seconds.wav"));
  EXPECT_FALSE(player.IsRunning()) << "after Open";
  // Pointers to member functions let one loop drive the state changes. The list includes a Pause
  // on a player that is already paused and a Run after Stop, which has to start it again.
  const std::pair<void (MediaPlayer::*)(), bool> steps[] = {
      {&MediaPlayer::Pause, false}, {&MediaPlayer::Run, true},  {&MediaPlayer::Pause, false},
      {&MediaPlayer::Run, true},    {&MediaPlayer::Stop, false}, {&MediaPlayer::Run, true},
  };
  int step = 0;
  for (const auto& [change, running] : steps) {
    (player.*change)();
    EXPECT_EQ(player.IsRunning(), running) << "step " << step++;
  }
}

TEST(MediaPlayer, MuteSavesTheVolumeItSilencesAndUnmuteRestoresIt) {
  struct Case {
    const char* name;
    std::vector<bool> mutes;  // Mute(on) calls in order
    std::int32_t volume;      // the volume afterwards, from a start of -2000
  };
  // The second case guards the saved volume: the first Mute(true) saves -2000 and sets -10000, and
  // the second must not save that -10000 over it, or the unmute would restore silence. The third
  // checks that an unmute with nothing saved leaves -2000 alone.
  const Case cases[] = {
      {"mute", {true}, -10000},
      {"mute twice then unmute", {true, true, false}, -2000},
      {"unmute without mute", {false}, -2000},
      {"mute, unmute, mute, unmute", {true, false, true, false}, -2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaPlayer player;
    player.Open(MediaPath("tone.mp3"));
    player.SetVolume(-2000);
    ASSERT_EQ(player.GetVolume(), -2000);
    for (bool on : c.mutes) player.Mute(on);
    EXPECT_EQ(player.GetVolume(), c.volume);
    EXPECT_EQ(player.IsMuted(), c.volume == -10000);
  }
}

// Without an audio stream the volume is fixed at -10000: neither an unmute nor an explicit
// SetVolume changes it.
TEST(MediaPlayer, MuteDoesNothingOnAFileWithoutAudio) {
  MediaPlayer player;
  player.Open(MediaPath("video_only.avi"));
  player.Mute(false);
  EXPECT_EQ(player.GetVolume(), -10000);
  player.SetVolume(0);
  EXPECT_EQ(player.GetVolume(), -10000);
}

class SeekingPlayer : public testing::TestWithParam<const char*> {};

TEST_P(SeekingPlayer, SeeksExactlyWhilePausedAndKeepsTheStopAtTheEnd) {
  MediaPlayer player;
  player.Open(MediaPath(GetParam()));
  const std::int64_t duration = player.GetDuration();

  // 1.5 seconds in integer arithmetic: multiplying before dividing keeps the half second.
  player.SetPosition(15 * kSecond / 10);
  EXPECT_TRUE(test::TimesNear(player.GetCurrentPosition(), 15 * kSecond / 10, kSeekTolerance));
  EXPECT_FALSE(player.IsRunning()) << "a seek does not start playback";
  // In 300 ms a player that had started would move about 300 ms on, well past the 72 ms tolerance,
  // so the check after the wait tells a paused player from a running one.
  QTest::qWait(300);
  EXPECT_TRUE(test::TimesNear(player.GetCurrentPosition(), 15 * kSecond / 10, kSeekTolerance)) << "a paused player stays put";

  // The stop was never moved: played from near the end, the player reaches the end.
  player.SetPosition(duration - 3 * kSecond / 10);
  // Only 0.3 s is left to play, so the 5 s limit leaves ample room for a slow start. The position
  // has to reach the full duration, not just come near it.
  player.Run();
  EXPECT_TRUE(QTest::qWaitFor([&] { return player.GetCurrentPosition() >= duration; }, 5000))
      << "stopped at " << player.GetCurrentPosition() << " of " << duration;
  EXPECT_TRUE(player.IsRunning()) << "a player at its end still runs, as a graph does";
}

INSTANTIATE_TEST_SUITE_P(Files, SeekingPlayer, testing::Values("clip.wmv", "tone.mp3"),
                         [](const auto& p) { return test::TestName(p.param); });

TEST(MediaPlayer, DrawsTheVideoOverTheOwnersRectangleAndLetsClicksThrough) {
  QWidget owner;
  owner.resize(400, 300);
  owner.show();
  MediaPlayer player;
  player.Open(MediaPath("clip.wmv"));
  player.AttachWindow(&owner);
  // The arguments are left, top, right and bottom, not a size: 186 - 10 = 176 and 164 - 20 = 144
  // give the geometry expected below.
  player.SetVideoRect(10, 20, 186, 164);
  player.Pause();
  player.ShowVideo(true);

  const auto surfaces = owner.findChildren<VideoSurface*>();
  ASSERT_EQ(surfaces.size(), 1);
  const VideoSurface& surface = *surfaces.front();
  EXPECT_EQ(surface.geometry(), QRect(10, 20, 176, 144));
  EXPECT_TRUE(surface.isVisible());
  // The frame arrives some time after ShowVideo, so the test keeps the event loop running until
  // one of the full size is there. ASSERT matters, because the pixel read below needs that size;
  // (88, 72) is its centre.
  ASSERT_TRUE(QTest::qWaitFor([&] { return surface.frame().size() == QSize(176, 144); }, 5000));
  const QImage frame = surface.frame();
  EXPECT_NE(frame.pixelColor(88, 72), QColor(Qt::black)) << "the test picture is drawn, not a black frame";
  // The point lies inside the surface, which spans 10 to 186 across and 20 to 164 down. childAt
  // passes over widgets that are transparent to mouse events, so a null result means the click
  // goes to the owner.
  EXPECT_EQ(owner.childAt(QPoint(100, 100)), nullptr) << "a click on the picture reaches the owner";

  player.ShowVideo(false);
  EXPECT_FALSE(surface.isVisible());
  // Close takes the surface away from the owner, so the check after it asks the owner for its
  // children and no longer touches the `surface` reference.
  player.Close();
  EXPECT_TRUE(owner.findChildren<VideoSurface*>().isEmpty()) << "closing takes the picture off the owner";
}

TEST(MediaPlayer, PlacesNoPictureForAnAudioFile) {
  QWidget owner;
  MediaPlayer player;
  player.Open(MediaPath("tone.mp3"));
  player.AttachWindow(&owner);
  player.SetVideoRect(0, 0, 100, 100);
  player.ShowVideo(true);
  EXPECT_TRUE(player.IsAudioOnly());
  // Looks for child widgets instead of visible ones: with an audio file ShowVideo(true) must
  // create no surface, not even a hidden one.
  EXPECT_TRUE(owner.findChildren<VideoSurface*>().isEmpty());
}

}  // namespace
}  // namespace quorvane
