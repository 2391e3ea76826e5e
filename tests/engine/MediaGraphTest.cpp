/*
 * Takes media files through a graph's whole cycle: render the file, replace a renderer with a sink
 * that records what reaches it, run, wait for the closing event and stop. Without a sync source a
 * run isn't held to real time; one test keeps the clock to check pacing and a prompt stop. Sinks
 * are called while the test thread goes on, so most checks on them come after Stop. Other tests
 * cover stream selection, positions in units of 100 ns, and the reasons given for refusing a
 * source.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/CTVException.h"
#include "engine/GraphHelpers.h"
#include "engine/MediaGraph.h"
#include "support/TestMedia.h"
#include "support/Watchdog.h"

namespace quorvane {
namespace {

using test::MediaPath;

// Totals what arrives without keeping it. The counters are atomic because buffers are delivered
// while the test thread continues after Run.
class CountingAudioSink : public AudioSink {
 public:
  // An empty request leaves the stream's rate and channels as they are, which lets a test compare
  // the byte count with a plain ffmpeg decode.
  explicit CountingAudioSink(AudioRequest request = {}) : request_(request) {}
  AudioRequest RequestedFormat() const override { return request_; }
  HRESULT BufferCB(double, const std::uint8_t*, long length) override {
    bytes += length;
    ++calls;
    return S_OK;
  }
  std::atomic<long long> bytes{0};
  std::atomic<int> calls{0};

 private:
  AudioRequest request_;
};

// Checks each picture as it arrives and keeps only the verdicts. The fields are plain because the
// test reads them after Stop, when no more frames come.
class CountingVideoSink : public VideoSink {
 public:
  VideoRequest RequestedFormat() const override { return {320, 240, AV_PIX_FMT_YUV420P}; }
  HRESULT FrameCB(double time, const AVFrame& frame) override {
    ++frames;
    // Both flags latch: one wrong frame leaves them false whatever follows.
    sizesRight = sizesRight && frame.width == 320 && frame.height == 240;
    // Equal times count as out of order too. Starting from -1 lets a first frame at time 0 pass.
    ordered = ordered && time > lastTime;
    lastTime = time;
    return S_OK;
  }
  int frames = 0;
  bool sizesRight = true;
  bool ordered = true;
  double lastTime = -1;
};

TEST(MediaGraph, RendersOneRendererPerDecodableStreamInStreamOrder) {
  struct Case {
    const char* file;
    std::size_t video;
    std::size_t audio;
  } cases[] = {{"clip.wmv", 1, 1}, {"clip.rm", 1, 1},  {"clip.mpg", 1, 1},      {"two_audio.avi", 0, 2},
               {"voice.ra", 0, 1}, {"tone.mp3", 0, 1}, {"video_only.avi", 1, 0}};
  for (const auto& c : cases) {
    MediaGraph graph;
    ASSERT_EQ(graph.RenderFile(MediaPath(c.file)), S_OK) << c.file;
    std::vector<RendererId> video;
    std::vector<RendererId> audio;
    FindRenderers(graph, video, audio);
    EXPECT_EQ(video.size(), c.video) << c.file;
    EXPECT_EQ(audio.size(), c.audio) << c.file;
    // Ascending ids stand for stream order. Only two_audio.avi has two audio renderers, so only
    // that row really tests it.
    EXPECT_TRUE(std::is_sorted(audio.begin(), audio.end())) << c.file;
  }
}

TEST(MediaGraph, FailsToRenderWhatNoDecoderReads) {
  for (const char* file : {"empty.mp3", "not_media.wav", "truncated_header.wav"}) {
    MediaGraph graph;
    // Failure codes are negative HRESULT values, so any of them satisfies this check.
    EXPECT_LT(graph.RenderFile(MediaPath(file)), 0) << file;
  }
}

TEST(MediaGraph, DroppedBranchesLeaveTheRestRunning) {
  MediaGraph graph;
  ASSERT_EQ(graph.RenderFile(MediaPath("two_audio.avi")), S_OK);
  const auto audio = graph.Renderers(RendererKind::Audio);
  ASSERT_EQ(graph.DropBranch(audio[0]), S_OK);
  // The remaining renderer keeps its id after the drop, so audio[1], fetched earlier, is still
  // valid for ReplaceRenderer.
  EXPECT_EQ(graph.Renderers(RendererKind::Audio), std::vector<RendererId>{audio[1]});
  auto sink = std::make_shared<CountingAudioSink>();
  ASSERT_EQ(graph.ReplaceRenderer(audio[1], sink), S_OK);
  graph.SetSyncSource(false);
  ASSERT_EQ(graph.Run(), S_OK);
  EXPECT_EQ(graph.Events().Wait(10'000), GraphEvent::Complete);
  graph.Stop();
  // The index 1 picks the second audio stream, so equal sizes show that the kept branch ran to its
  // end and that nothing of the dropped one reached the sink.
  EXPECT_EQ(sink->bytes, static_cast<long long>(test::DecodeWithFfmpeg(MediaPath("two_audio.avi"), 1).size()));
}

TEST(MediaGraph, SinkThatFixesRateAndChannelsGetsThemConverted) {
  MediaGraph graph;
  ASSERT_EQ(graph.RenderFile(MediaPath("voice.ra")), S_OK);
  const auto audio = graph.Renderers(RendererKind::Audio);
  MediaType type;
  // Asks what the connection would carry for a given request before a sink is attached. The bit
  // depth isn't requested, yet 16 bits are expected.
  ASSERT_EQ(graph.AudioConnectionType(audio[0], AudioRequest{32000, 2}, type), S_OK);
  const auto wave = ReadWaveFormat(type);
  EXPECT_EQ(wave->samplesPerSec, 32000u);
  EXPECT_EQ(wave->channels, 2);
  EXPECT_EQ(wave->bitsPerSample, 16);
  auto sink = std::make_shared<CountingAudioSink>(AudioRequest{32000, 2});
  ASSERT_EQ(graph.ReplaceRenderer(audio[0], sink), S_OK);
  graph.SetSyncSource(false);
  graph.Run();
  EXPECT_EQ(graph.Events().Wait(10'000), GraphEvent::Complete);
  graph.Stop();
  // A converted frame is two channels of two bytes, hence 4. The source is mono at 8000 Hz with
  // two bytes per frame, so at 32000 Hz each source frame becomes four. The margin of 64 frames
  // allows for the resampler's edges.
  const long long frames = sink->bytes / 4;
  const long long sourceFrames = static_cast<long long>(test::DecodeWithFfmpeg(MediaPath("voice.ra")).size() / 2);
  EXPECT_NEAR(static_cast<double>(frames), static_cast<double>(sourceFrames * 4), 64.0);
}

TEST(MediaGraph, VideoSinkReceivesScaledPicturesOfTheWindow) {
  MediaGraph graph;
  ASSERT_EQ(graph.RenderFile(MediaPath("clip.wmv")), S_OK);
  auto video = std::make_shared<CountingVideoSink>();
  ASSERT_EQ(graph.ReplaceRenderer(graph.Renderers(RendererKind::Video)[0], video), S_OK);
  // The window runs from 1 s to 2 s. Frame times count from the start of the source and not of the
  // window, so the last one must fall between 1.0 and 2.0.
  ASSERT_EQ(graph.SetPositions(10'000'000, 20'000'000), S_OK);
  graph.SetSyncSource(false);
  graph.Run();
  EXPECT_EQ(graph.Events().Wait(10'000), GraphEvent::Complete);
  graph.Stop();
  EXPECT_NEAR(video->frames, 15, 1) << "one second at 15 frames per second";
  EXPECT_TRUE(video->sizesRight);
  EXPECT_TRUE(video->ordered);
  EXPECT_GE(video->lastTime, 1.0);
  EXPECT_LT(video->lastTime, 2.0);
}

TEST(MediaGraph, ReportsDurationAndPositionInHundredNanoseconds) {
  MediaGraph graph;
  ASSERT_EQ(graph.RenderFile(MediaPath("sixty_seconds.wav")), S_OK);
  ASSERT_TRUE(graph.CanGetDuration());
  std::int64_t duration = 0;
  ASSERT_EQ(graph.GetDuration(duration), S_OK);
  EXPECT_EQ(duration, 600'000'000);
  // A window that ends before it starts is refused, here by a single unit of 100 ns.
  EXPECT_LT(graph.SetPositions(5, 4), 0);
  ASSERT_EQ(graph.SetPositions(100'000'000, 200'000'000), S_OK);
  std::int64_t position = -1;
  graph.GetCurrentPosition(position);
  // Before the run the position is already the start of the window, 10 s.
  EXPECT_EQ(position, 100'000'000);
  graph.SetSyncSource(false);
  graph.Run();
  EXPECT_EQ(graph.Events().Wait(10'000), GraphEvent::Complete);
  graph.GetCurrentPosition(position);
  // Once the run completes the position rests at the window's end, 20 s, although the file goes on
  // to 60 s. It is read without calling Stop first.
  EXPECT_EQ(position, 200'000'000);
}

// The sync source is left on, so the run should take as long as the audio lasts.
TEST(MediaGraph, WithAClockTheRunIsPacedAndStopEndsItAtOnce) {
  MediaGraph graph;
  ASSERT_EQ(graph.RenderFile(MediaPath("sixty_seconds.wav")), S_OK);
  auto sink = std::make_shared<CountingAudioSink>();
  ASSERT_EQ(graph.ReplaceRenderer(graph.Renderers(RendererKind::Audio)[0], sink), S_OK);
  ASSERT_EQ(graph.Run(), S_OK);
  EXPECT_EQ(graph.State(), GraphState::Running);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(graph.Stop(), S_OK);
  // Nearly all of the 60 s are still to come at this point, so Stop has to interrupt the pacing
  // wait rather than let the run finish.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
  EXPECT_EQ(graph.State(), GraphState::Stopped);
  const long long delivered = sink->bytes;
  EXPECT_GT(delivered, 0);
  // One second is 8000 samples of two bytes, 16000 bytes. Half a second is about 8000, while an
  // unpaced run could deliver up to 960000.
  EXPECT_LT(delivered, 16000 * 2) << "about half a second of 8 kHz 16-bit audio, not more than two";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(sink->bytes, delivered) << "no sink is called after Stop";
  // A wait of 0 doesn't linger, so the abort event must already be queued when Stop returns.
  EXPECT_EQ(graph.Events().Wait(0), GraphEvent::UserAbort);
}

// Refuses each buffer but counts the calls, which shows whether delivery goes on after the first
// failure.
class FailingSink : public AudioSink {
 public:
  HRESULT BufferCB(double, const std::uint8_t*, long) override {
    ++calls;
    return E_FAIL;
  }
  std::atomic<int> calls{0};
};

TEST(MediaGraph, ASinkThatFailsEndsTheRunWithAnErrorAbort) {
  MediaGraph graph;
  ASSERT_EQ(graph.RenderFile(MediaPath("pcm16.wav")), S_OK);
  auto sink = std::make_shared<FailingSink>();
  graph.ReplaceRenderer(graph.Renderers(RendererKind::Audio)[0], sink);
  graph.SetSyncSource(false);
  graph.Run();
  EXPECT_EQ(graph.Events().Wait(10'000), GraphEvent::ErrorAbort);
  graph.Stop();
  // One call exactly: the first failure ends the run, and Stop delivers nothing further.
  EXPECT_EQ(sink->calls, 1);
}

// The graph says why it refused a source, without reading a byte of what is no regular file.
TEST(MediaGraph, RefusesSourcesItMustNotReadWithTheReason) {
  test::TempDir dir;
  // Opening a FIFO for reading blocks until someone opens it for writing, and nobody does here.
  // The graph has to check the kind of file first.
  const auto fifo = dir.File("x.wav");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The name says AVI but the content is a playlist pointing at a playable file. Following it
  // would succeed, so the refusal has to come from the content.
  const auto playlist = dir.File("song.avi");
  const std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n" + MediaPath("tone.mp3") + "\n";
  test::WriteFileBytes(playlist, std::vector<std::uint8_t>(text.begin(), text.end()));
  struct Case {
    std::string path;
    std::uint32_t kind;
    const char* reason;
  } cases[] = {
      {fifo, ExceptionKind::SourceUnusable, "it is not a regular file (a FIFO)"},
      {dir.path().string(), ExceptionKind::SourceUnusable, "it is not a regular file (a folder)"},
      {dir.File("missing.wav"), ExceptionKind::SourceMissing, "it cannot be opened: No such file or directory"},
      {playlist, ExceptionKind::SourceUnusable, "it is a playlist, not a media file"},
  };
  for (const auto& c : cases) {
    // Turns a render that hangs, as one on the FIFO could, into a failure after 20 s.
    test::Watchdog watchdog("rendering " + c.path, std::chrono::seconds(20));
    MediaGraph graph;
    EXPECT_LT(graph.RenderFile(c.path), 0) << c.path;
    ASSERT_TRUE(graph.Refusal()) << c.path;
    EXPECT_EQ(graph.Refusal()->kind, c.kind) << c.path;
    EXPECT_EQ(graph.Refusal()->reason, c.reason) << c.path;
  }
  MediaGraph graph;
  EXPECT_EQ(graph.RenderFile(MediaPath("tone.mp3")), S_OK);
  // A source that renders leaves no refusal behind, so a caller may take its presence as the sign
  // of one.
  EXPECT_FALSE(graph.Refusal());
}

}  // namespace
}  // namespace quorvane
