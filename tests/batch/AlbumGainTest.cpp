// Album gain as a batch step: an album's outputs appear only once the whole album is measured
// and tagged, and a batch stopped mid-album publishes its finished tracks without album values.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch/BatchRunner.h"
#include "media/FormatLookup.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

using test::RunProcess;

// Ignores progress and gives the same answer to every report, so the two runs of the test differ
// only in what the observer's StopRequested says.
class SilentProgress : public ProgressReceiver {
 public:
  void ResetProgress() override {}
  bool ReportProgress(double, const Converter&) override { return true; }
};

// Records what a front end would see, and stops the batch when a chosen file starts.
class RecordingObserver : public BatchObserver {
 public:
  // outputs[i] must be the path expected for source i, because FileStarted looks up earlier tracks
  // by their index. An empty stopAt lets the batch run to its end.
  RecordingObserver(std::vector<std::string> outputs, std::optional<std::size_t> stopAt)
      : outputs_(std::move(outputs)), stopAt_(stopAt) {}

  bool StopRequested() const override { return stop_; }
  // The flag is raised from inside the chosen track's own start, so that track is already under
  // way when StopRequested first answers true. With stopAt 1, track 0 has finished, track 1 is cut
  // short and track 2 never starts.
  void FileStarted(unsigned, std::size_t index, const std::vector<std::string>&) override {
    // Whether any earlier track's output can be seen by the time a later one starts.
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
      // This looks at the disk and not at what the runner reports, so an output that shows up
      // under its final name too soon is caught. The same path can be recorded again at each later
      // start.
      if (std::filesystem::exists(outputs_[earlier])) visibleEarly.push_back(outputs_[earlier]);
    }
    if (stopAt_ && index == *stopAt_) stop_ = true;
  }
  ProgressReceiver& FileProgress(unsigned) override { return progress_; }
  void BatchProgressed(const BatchProgress&) override {}
  void FileFinished(unsigned, std::size_t index, const std::vector<std::string>&, const FileResult& result) override {
    // Keyed by source index, so a missing key means that FileFinished was never called for that
    // track. The test uses this to tell a track that was left out from one that was stopped.
    results[index] = result;
  }
  void BatchFinished(const BatchSummary&) override {}

  std::map<std::size_t, FileResult> results;
  std::vector<std::string> visibleEarly;

 private:
  std::vector<std::string> outputs_;
  std::optional<std::size_t> stopAt_;
  bool stop_ = false;
  SilentProgress progress_;
};

// The Vorbis comments of a FLAC file, by upper-case name.
std::map<std::string, std::string> FlacComments(const std::string& path) {
  // The tags are read back with mutagen, not with the code under test. The script prints one
  // NAME=value line for each comment.
  const auto read = RunProcess({"/usr/bin/python3", "-c",
                                "import sys, mutagen.flac\n"
                                "for k, v in mutagen.flac.FLAC(sys.argv[1]).tags: print(k.upper() + '=' + v)\n",
                                path});
  // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return a
  // map.
  EXPECT_EQ(read.exitCode, 0) << read.errors;
  std::map<std::string, std::string> comments;
  std::size_t start = 0;
  while (start < read.output.size()) {
    const auto end = read.output.find('\n', start);
    const std::string line = read.output.substr(start, end - start);
    // The split is at the first '=', so a value may hold more of them. A line without '=', such as
    // the second line of a long value, is passed over, and a repeated name keeps its last value.
    if (const auto equals = line.find('='); equals != std::string::npos)
      comments[line.substr(0, equals)] = line.substr(equals + 1);
    // Output without a final newline ends here. Without this break, npos + 1 would wrap to 0 and
    // the loop would start again from the first line.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return comments;
}

struct AlbumCase {
  const char* name;
  std::optional<std::size_t> stopAt;  // the track whose start stops the batch
};

// GoogleTest finds this through the namespace of AlbumCase and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const AlbumCase& c, std::ostream* os) { *os << c.name; }

class AlbumGainTest : public testing::TestWithParam<AlbumCase> {
 protected:
  test::TempDir dir;
};

TEST_P(AlbumGainTest, AlbumOutputsAppearOnlyOnceTheAlbumIsDone) {
  // Three untagged tracks of one folder: one album.
  BatchJob job;
  std::vector<std::string> outputs;
  std::filesystem::create_directories(dir.path() / "album");
  std::filesystem::create_directories(dir.path() / "out");
  for (int track = 0; track < 3; ++track) {
    const std::string source = dir.File("album/" + std::to_string(track) + ".wav");
    // Three seconds of pink noise at volumes 0.2, 0.5 and 0.8, so that the tracks differ in
    // loudness and the album value has to be drawn from all of them.
    const auto made = RunProcess({"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", source, "synth", "3",
                                  "pinknoise", "vol", std::to_string(0.2 + 0.3 * track)});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    job.sources.push_back(BatchSource{source});
    outputs.push_back(dir.File("out/" + std::to_string(track) + ".flac"));
  }
  job.destinationFolder = dir.File("out");
  job.settings.General.OutputFormat = FormatCode::Flac;
  job.settings.LOUDNESS.GAIN = 2;
  BatchRunner runner(job, [](const std::string&) { return ExistingChoice::Rename; });
  runner.SetMetadataLog([](const std::string&) {});
  RecordingObserver observer(outputs, GetParam().stopAt);
  runner.Run(observer, 1);

  // The message is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(observer.visibleEarly.empty()) << observer.visibleEarly.front() << " was published mid-album";
  const FileResult& first = observer.results.at(0);
  ASSERT_EQ(first.outcome, FileOutcome::Completed) << first.reason;
  ASSERT_EQ(first.written, std::vector<std::string>{outputs[0]});
  const auto tags = FlacComments(outputs[0]);
  EXPECT_EQ(tags.count("REPLAYGAIN_TRACK_GAIN"), 1u);
  ASSERT_EQ(first.loudness.size(), 1u);
  // In a whole album the first and the last track must carry the very same album value, compared
  // here as text.
  if (!GetParam().stopAt) {
    EXPECT_EQ(tags.count("REPLAYGAIN_ALBUM_GAIN"), 1u);
    EXPECT_EQ(FlacComments(outputs[2]).at("REPLAYGAIN_ALBUM_GAIN"), tags.at("REPLAYGAIN_ALBUM_GAIN"));
    EXPECT_TRUE(first.loudness.front().albumLoudness.has_value());
    EXPECT_TRUE(first.warnings.empty());
    return;
  }
  // After the stop, the finished track keeps its track gain but has no album value in its tags or
  // its result, and a warning says so.
  EXPECT_EQ(tags.count("REPLAYGAIN_ALBUM_GAIN"), 0u);
  EXPECT_FALSE(first.loudness.front().albumLoudness.has_value());
  ASSERT_EQ(first.warnings.size(), 1u);
  EXPECT_NE(first.warnings.front().find("without album gain"), std::string::npos) << first.warnings.front();
  EXPECT_EQ(observer.results.at(1).outcome, FileOutcome::Stopped);
  EXPECT_EQ(observer.results.count(2), 0u) << "the track after the stop is left out";
}

// Stopping at index 1 gives the three tracks three different fates: finished, stopped and never
// started. Index 0 would leave no finished track to look at.
INSTANTIATE_TEST_SUITE_P(Runs, AlbumGainTest,
                         testing::Values(AlbumCase{"whole_album", std::nullopt}, AlbumCase{"stopped_mid_album", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvane
