// The normalising pass cut into pieces decoded side by side measures what one pass over the
// whole source measures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/LoudnessScanInPieces.h"
#include "engine/ReportingConverter.h"
#include "engine/converters/LoudnessScan.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using test::ProcessResult;
using test::RunProcess;

// Stands in for a queued conversion. ScanInPieces reads the source and range from the task itself,
// so Run has nothing to do, and "-1" at both ends leaves the source untrimmed.
class WholeSourceTask : public ConversionTask {
 public:
  explicit WholeSourceTask(const std::string& path) {
    sourcePath = path;
    rangeBegin = "-1";
    rangeEnd = "-1";
  }
  std::string Name() const override { return sourcePath; }
  void Run() override {}
};

// Answering false to the first report asks the scan to stop, so a scan given this receiver must
// come back marked as stopped.
class StopAtOnce : public ProgressReceiver {
 public:
  void ResetProgress() override {}
  bool ReportProgress(double, const Converter&) override { return false; }
};

// A programme whose level changes over its length: a swelling tone over noise, then a quiet
// stretch that the relative gate leaves out, then loud clicks.
std::string MakeSource(const fs::path& folder, const std::string& name, int seconds, const std::string& codec) {
  const std::string path = (folder / name).string();
  // The first channel's tone swings between 0.1 and 0.5 in amplitude every 17 s and ends 20 s
  // before the end. Clicks of about 44 samples come in the last 10 s: for 95 s, at 85 s and 90 s.
  // The second channel holds a steady tone, and the fixed seed makes the noise the same on each
  // call.
  const ProcessResult made = RunProcess(
      {"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
       "aevalsrc='(0.3+0.2*sin(2*PI*t/17))*sin(2*PI*440*t)*lt(t," + std::to_string(seconds - 20) +
           ")+0.002*sin(2*PI*300*t)+0.7*lt(mod(t,5),0.001)*gte(t," + std::to_string(seconds - 10) + ")|" +
           "0.1*sin(2*PI*3000*t)':s=44100:d=" + std::to_string(seconds),
       "-f", "lavfi", "-i", "anoisesrc=c=pink:a=0.05:seed=7:r=44100:d=" + std::to_string(seconds), "-filter_complex",
       "[0][1]amix=inputs=2:normalize=0", "-c:a", codec, path});
  // A fatal ASSERT works only in a function returning void, so a failed ffmpeg run is recorded
  // here and the path is still returned.
  EXPECT_EQ(made.exitCode, 0) << made.errors;
  return path;
}

// Gives the reference values: one scan from start to end, measuring true peak. The clock is turned
// off before Run so that the scan isn't held to real time.
std::vector<std::shared_ptr<LoudnessMeter>> ScanWhole(const std::string& path, const AudioRequest& request) {
  ReportingConverter<LoudnessScan> scan(nullptr, request, LoudnessMeter::Peak::True);
  scan.RenderSource(path);
  scan.DisableClock();
  scan.Run();
  return scan.Meters();
}

class LoudnessScanInPiecesTest : public testing::Test {
 protected:
  test::TempDir dir_;
  // Refers into dir_, so dir_ must stay declared above it: members are initialised in the order of
  // their declaration.
  const fs::path& folder_ = dir_.path();
};

TEST_F(LoudnessScanInPiecesTest, PiecesMeasureWhatTheWholeMeasures) {
  // The rows vary the number of cores, the requested format (the second row has 44100 Hz converted
  // to 48000 Hz float) and the codec.
  struct Case {
    const char* name;
    const char* codec;
    unsigned cores;
    AudioRequest request;
  } cases[] = {{"two.flac", "flac", 2, AudioRequest{}},
               {"three.flac", "flac", 3, AudioRequest{48000, 2, 0, SampleFormats::Float}},
               {"two.mp3", "libmp3lame", 2, AudioRequest{}}};
  for (const Case& c : cases) {
    const std::string source = MakeSource(folder_, c.name, 95, c.codec);
    const auto whole = ScanWhole(source, c.request);
    WholeSourceTask task(source);
    const std::optional<PiecewiseScan> pieces = ScanInPieces(task, c.request, c.cores);
    // An empty result means the scan declined to cut the source, and the lines below dereference
    // it, so the test must end here.
    ASSERT_TRUE(pieces) << c.name;
    ASSERT_FALSE(pieces->stopped);
    ASSERT_EQ(pieces->meters.size(), whole.size());
    EXPECT_NEAR(pieces->meters[0]->IntegratedLoudness(), whole[0]->IntegratedLoudness(), 0.01) << c.name;
    EXPECT_NEAR(pieces->meters[0]->PeakLevel(), whole[0]->PeakLevel(), 1e-4) << c.name;
  }
}

TEST_F(LoudnessScanInPiecesTest, ASourceCutShortIsMeasuredAsFarAsItGoes) {
  // The stream information still declares 95 s; the data ends after about 30.
  const std::string source = MakeSource(folder_, "cut.flac", 95, "flac");
  // A cut near the middle of the declared 95 s, at about 47 s, would lie beyond the remaining
  // data. The result must still match the single pass over the same shortened file.
  fs::resize_file(source, fs::file_size(source) / 3);
  const auto whole = ScanWhole(source, AudioRequest{});
  const std::optional<PiecewiseScan> pieces = ScanInPieces(WholeSourceTask(source), AudioRequest{}, 2);
  ASSERT_TRUE(pieces);
  ASSERT_EQ(pieces->meters.size(), 1U);
  EXPECT_NEAR(pieces->meters[0]->IntegratedLoudness(), whole[0]->IntegratedLoudness(), 0.01);
  EXPECT_NEAR(pieces->meters[0]->PeakLevel(), whole[0]->PeakLevel(), 1e-4);
}

TEST_F(LoudnessScanInPiecesTest, ShortRangedOrStoppedScans) {
  // With two cores 70 s is long enough to cut and 50 s is not. The refusals for one core and for a
  // range use the long source, so length can't be their cause.
  const std::string longSource = MakeSource(folder_, "long.flac", 70, "flac");
  const std::string shortSource = MakeSource(folder_, "short.flac", 50, "flac");
  EXPECT_FALSE(ScanInPieces(WholeSourceTask(shortSource), AudioRequest{}, 2)) << "too short to cut";
  EXPECT_FALSE(ScanInPieces(WholeSourceTask(longSource), AudioRequest{}, 1)) << "one core";
  WholeSourceTask ranged(longSource);
  // Times count in units of 100 ns, so this is 60 s of the 70 s source. The begin and end strings
  // stay "-1"; endTime alone is enough to refuse the cut.
  ranged.endTime = 60 * 10'000'000LL;
  EXPECT_FALSE(ScanInPieces(ranged, AudioRequest{}, 2)) << "a range";

  StopAtOnce stop;
  WholeSourceTask stopped(longSource);
  stopped.progressReceiver = &stop;
  const std::optional<PiecewiseScan> scan = ScanInPieces(stopped, AudioRequest{}, 2);
  // A stopped scan returns a result with its flag set, whereas a declined one returns nothing, so
  // a caller can tell the two apart.
  ASSERT_TRUE(scan);
  EXPECT_TRUE(scan->stopped);
}

}  // namespace
}  // namespace quorvane
