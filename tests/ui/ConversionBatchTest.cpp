// Real batches through the progress dialog and its worker: generated media converted by the
// real engine; only the power, the sound and the opener are doubles.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>

#include "BatchTestSupport.h"
#include "support/OutputChecks.h"
#include "support/ScopedCores.h"
#include "ui/main/MediaListCtrl.h"
#include "ui/progress/ExistingFilePrompt.h"
#include "ui/progress/ProgressControlIds.h"
#include "ui/progress/ProgressDialog.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// These match the format codes that MakeRequest turns into names, and the entries of the formats
// table below.
constexpr int kWav = 0;
constexpr int kMp3 = 2;
// Counted per channel. As 16-bit stereo each sample takes 4 bytes, so the whole tone is 529200
// bytes when decoded.
constexpr std::int64_t kToneSamples = 132300;  // pcm16.wav: 3 s at 44.1 kHz

// A file that cannot be opened gives an empty string, so a comparison with "old" fails for a
// missing file as well as for a changed one.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the text is written before
// the next step looks at the file.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Sorted because a directory is iterated in no fixed order; expected lists must be in sorted order
// too.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A failed file's block names its reason on the line below the failure.
std::string Block(const std::string& source, const std::string& destination, bool ok, const std::string& reason = {}) {
  // Gives the log's exact text for one file. The reason brings its own line break, as kUndecodable
  // does, so the last "\n" makes the blank line that ends the block in both outcomes.
  return "From: " + source + "\nTo:   " + destination + "\n" +
         (ok ? "Converting complete!\n\n" : "Converting failed! (Unknown reason!)\n" + reason + "\n");
}

constexpr char kUndecodable[] = "not a media file FFmpeg recognises\n";

// This is the last line of the log when nothing was stopped, skipped or left out; the tests of
// those cases add the line that follows it.
std::string Summary(int completed, int failed) {
  return "Conversion finished: Completed:" + std::to_string(completed) + ", Failed:" + std::to_string(failed) + ".";
}

// Every text a label shows while it lives, as often as the event loop lets us look.
class LabelHistory {
 public:
  // The label is held by reference and read on each tick, so the history has to be declared after
  // the dialog that owns the label and so go before it.
  explicit LabelHistory(const QLabel& label) : label_(label) {
    poll_.setInterval(1);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      // A text is added when it differs from the last one kept. A label that went back to an
      // earlier text would therefore appear twice, which is what the test of the list's order
      // relies on.
      if (texts.isEmpty() || texts.back() != label_.text()) texts << label_.text();
    });
    poll_.start();
  }
  QStringList texts;

 private:
  const QLabel& label_;
  QTimer poll_;
};

// Each test gets its own sandbox with an "in" folder for the sources and an "out" folder for the
// results. Tests that loop over cases empty "out" themselves, since a file left there would bring
// up the prompt for existing files in the next case.
class ConversionBatch : public ::testing::Test {
 protected:
  std::unique_ptr<ProgressDialog> MakeDialog(BatchRequest request) {
    // The services are taken from doubles_ at this moment, so settings such as promptTick belong
    // before the call.
    return std::make_unique<ProgressDialog>(std::move(request), doubles_.services());
  }
  // Copies a fixture into "in" under the given name and returns its full path. The name need not
  // fit the contents, which some tests use on purpose.
  std::string In(const std::string& fixture, const std::string& name) { return test::CopyFixture(fixture, in_, name); }
  QString Text(ProgressDialog& dialog, int id) { return test::ControlText(dialog, id); }
  // Ten minutes of audio take the MP3 encoder well over the first progress poll.
  std::string LongSource() {
    const std::string path = in_ + "/long.wav";
    // Generates 600 seconds of a 440 Hz tone, 16-bit stereo at 44.1 kHz, which is about 106 MB.
    // The name is fixed, so a second call in one test would write the same file again.
    const auto made = test::RunProcess(
        {"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "600", "sine", "440"});
    EXPECT_EQ(made.exitCode, 0) << made.errors;
    return path;
  }

  // Order matters here: in_ and out_ are initialised from sandbox_, so it has to be declared
  // before them.
  test::UiSandbox sandbox_;
  test::BatchDoubles doubles_;
  std::string in_ = sandbox_.Folder("in").toStdString();
  std::string out_ = sandbox_.Folder("out").toStdString();
};

// The unreadable file stands between two good ones, so the test also shows that a failure does not
// end the batch: two completed, one failed, and the third block still follows in the log.
TEST_F(ConversionBatch, ConvertsEveryFileAndReportsEachOne) {
  const struct {
    int format;
    const char* extension;
  } formats[] = {{kWav, "wav"}, {kMp3, "mp3"}};
  for (const auto& f : formats) {
    const std::string tone = In("pcm16.wav", "tone.wav");
    const std::string broken = In("not_media.wav", "broken.wav");
    const std::string mp3 = In("tone.mp3", "song.mp3");
    auto dialog = MakeDialog(test::MakeRequest({tone, broken, mp3}, out_, f.format));
    ASSERT_TRUE(test::RunToEnd(*dialog)) << f.extension;

    const std::string toneOut = test::OutputPath(out_, tone, f.extension);
    const std::string brokenOut = test::OutputPath(out_, broken, f.extension);
    const std::string mp3Out = test::OutputPath(out_, mp3, f.extension);
    EXPECT_EQ(dialog->logText().toStdString(), Block(tone, toneOut, true) + Block(broken, brokenOut, false, kUndecodable) +
                                                   Block(mp3, mp3Out, true) + Summary(2, 1))
        << f.extension;
    EXPECT_EQ(Text(*dialog, ControlId::BatchLine).toStdString(), Summary(2, 1));
    EXPECT_EQ(Text(*dialog, ControlId::StopOrExit), "Exit");
    EXPECT_TRUE(dialog->isVisible());
    // The ffmpeg command line reads both formats back: 16-bit stereo at the sources' rate.
    if (f.format == kWav) {
      // WAV keeps the exact number of samples, so it can be compared for equality; an MP3 is
      // padded to whole frames and is compared with a tolerance below.
      EXPECT_EQ(test::ReadAudioFacts(toneOut).samples, kToneSamples);
    }
    // The expected size is 132300 samples of 4 bytes, or 529200 bytes. The margin is 2048 samples
    // for the tone and twice that for the song, whose source is already an MP3 and brings padding
    // of its own.
    EXPECT_NEAR(static_cast<double>(test::DecodeWithFfmpeg(toneOut).size()), kToneSamples * 4.0, 4 * 2048.0);
    EXPECT_NEAR(static_cast<double>(test::DecodeWithFfmpeg(mp3Out).size()), kToneSamples * 4.0, 4 * 4096.0);
    // The sound and the sleep inhibition belong to the batch and not to its files: three files
    // still give one of each, and the inhibition has been released by the time the batch has
    // finished.
    EXPECT_EQ(doubles_.sound.plays, 1);
    EXPECT_EQ(doubles_.power.inhibitionsTaken, 1);
    EXPECT_EQ(doubles_.power.inhibitionsHeld, 0);
    EXPECT_EQ(doubles_.power.powerOffRequests, 0);
    // Resets the counters for the next format. The dialog is still alive here, but its pointers
    // stay good because the members are assigned in place.
    doubles_ = {};
    dialog.reset();
    fs::remove_all(out_);
    fs::create_directories(out_);
  }
}

// A source that does not exist when the dialog is made is dropped before the counting, so the
// total in the batch line is 1 and not 2, and the log has no block for it.
TEST_F(ConversionBatch, SourcesThatVanishedBeforeOpeningAreLeftOut) {
  const std::string gone = in_ + "/gone.wav";
  // A sixty-second file keeps the batch line on screen long enough for the polled history to catch
  // it.
  const std::string slow = In("sixty_seconds.wav", "slow.wav");
  {
    auto dialog = MakeDialog(test::MakeRequest({gone, slow}, out_, kMp3));
    // Attached before RunToEnd shows the dialog, since showing it is what starts the batch.
    LabelHistory batchLine(*FindControl<QLabel>(dialog.get(), ControlId::BatchLine));
    ASSERT_TRUE(test::RunToEnd(*dialog));
    ASSERT_EQ(dialog->pairs().size(), 1u);
    EXPECT_TRUE(batchLine.texts.contains("Converting (1/1) ...")) << batchLine.texts.join(" | ").toStdString();
    EXPECT_FALSE(batchLine.texts.join("").contains("/2)"));
    EXPECT_EQ(dialog->logText().toStdString(), Block(slow, test::OutputPath(out_, slow, "mp3"), true) + Summary(1, 0));
  }
  // With every source gone the batch is empty but still ends in the usual way, with a summary of
  // zeros, the Exit button and the sound.
  auto dialog = MakeDialog(test::MakeRequest({gone, in_ + "/also-gone.mp3"}, out_, kMp3));
  ASSERT_TRUE(test::RunToEnd(*dialog));
  EXPECT_TRUE(dialog->pairs().empty());
  EXPECT_EQ(dialog->logText().toStdString(), Summary(0, 0));
  EXPECT_EQ(Text(*dialog, ControlId::BatchLine).toStdString(), Summary(0, 0));
  EXPECT_EQ(Text(*dialog, ControlId::StopOrExit), "Exit");
  // One sound for each of the two batches, as the doubles are not reset between them.
  EXPECT_EQ(doubles_.sound.plays, 2);
}

TEST_F(ConversionBatch, OutputsGoToTheFolderOrBesideTheirSources) {
  // The second dot shows that the last extension alone is replaced, so "take1" has to survive in
  // the output's name.
  const std::string source = In("pcm16.wav", "clip.take1.wav");
  const struct {
    const char* name;
    std::string destination;  // empty: "Original directory"
    std::string expected;
  } cases[] = {
      {"folder without a final slash", out_, out_ + "/clip.take1.mp3"},
      {"folder with a final slash", out_ + "/", out_ + "/clip.take1.mp3"},
      {"original directory", "", in_ + "/clip.take1.mp3"},
  };
  for (const auto& c : cases) {
    auto dialog = MakeDialog(test::MakeRequest({source}, c.destination, kMp3));
    ASSERT_TRUE(test::RunToEnd(*dialog)) << c.name;
    ASSERT_EQ(dialog->pairs().size(), 1u);
    EXPECT_EQ(dialog->pairs().front().destination, c.expected) << c.name;
    EXPECT_TRUE(fs::is_regular_file(c.expected)) << c.name;
    // Removed so that the next case, which may lead to the same path, does not stop at a prompt
    // that nobody answers here.
    fs::remove(c.expected);
  }
}

// Both destinations exist beforehand, so each source would bring up a prompt unless an earlier
// answer was remembered.
TEST_F(ConversionBatch, ExistingDestinationsAreSettledAsTheUserAnswers) {
  using Action = test::PromptAnswerer::Action;
  using Names = std::vector<std::string>;
  // A remembered click settles both files with one prompt, while an unremembered one leads to a
  // second. A countdown that runs out renames like Auto Rename but is not remembered even with the
  // box ticked, hence two prompts in the last case. Cancel ends the matter with the first prompt.
  const struct {
    const char* name;
    std::vector<Action> answers;
    std::size_t prompts;
    Names converted;  // files in out/ written by the batch, a's first
    Names kept;       // the files in out/ that still hold what was there before
  } cases[] = {
      {"auto rename, remembered", {test::ClickPrompt(ControlId::AutoRename, true)}, 1, {"a_001.wav", "b_001.wav"},
       {"a.wav", "b.wav"}},
      {"overwrite, remembered", {test::ClickPrompt(ControlId::Overwrite, true)}, 1, {"a.wav", "b.wav"}, {}},
      {"overwrite, then asked again",
       {test::ClickPrompt(ControlId::Overwrite), test::ClickPrompt(ControlId::AutoRename)}, 2, {"a.wav", "b_001.wav"},
       {"b.wav"}},
      {"cancel", {test::ClickPrompt(ControlId::Cancel, true)}, 1, {}, {"a.wav", "b.wav"}},
      {"countdown with the box ticked", {test::LetPromptTimeOut(true), test::LetPromptTimeOut(true)}, 2,
       {"a_001.wav", "b_001.wav"}, {"a.wav", "b.wav"}},
  };
  // Shortens the countdown so that the cases that wait it out take little time. It has to be set
  // before MakeDialog passes the services on.
  doubles_.promptTick = 2ms;
  const std::string a = In("pcm16.wav", "a.wav");
  // A WAV fixture under an .mp3 name: its output is b.wav in the other folder, so it meets the
  // second existing file.
  const std::string b = In("pcm16.wav", "b.mp3");
  for (const auto& c : cases) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    // The text "old" is no audio, so a file that was replaced can be told from one that was kept
    // by its contents alone.
    WriteText(out_ + "/a.wav", "old");
    WriteText(out_ + "/b.wav", "old");
    test::PromptAnswerer answerer(c.answers);
    auto dialog = MakeDialog(test::MakeRequest({a, b}, out_, kWav));
    ASSERT_TRUE(test::RunToEnd(*dialog)) << c.name;

    ASSERT_EQ(answerer.messages.size(), c.prompts) << c.name;
    // The first prompt is about a.wav in each case, because questions come in the order of the
    // list.
    EXPECT_EQ(answerer.messages.front().toStdString(),
              "The file \"" + out_ + "/a.wav\" has already existed!\n\nPlease select the settings you want.");
    for (const auto& name : c.converted) {
      EXPECT_EQ(test::ReadAudioFacts(out_ + "/" + name).samples, kToneSamples) << c.name << " " << name;
    }
    for (const auto& name : c.kept) EXPECT_EQ(ReadText(out_ + "/" + name), "old") << c.name << " " << name;
    // The folder must hold the converted and the kept files and nothing else, which also rules out
    // temporary files left behind. For the case that asks again these are a.wav, b.wav and
    // b_001.wav.
    Names all = c.converted;
    all.insert(all.end(), c.kept.begin(), c.kept.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(FilesIn(out_), all) << c.name;
    const int converted = static_cast<int>(c.converted.size());
    EXPECT_TRUE(dialog->logText().contains(QString::fromStdString(Summary(converted, 0)))) << c.name;
    EXPECT_EQ(dialog->logText().count("Converting complete!"), converted) << c.name;
    if (c.converted.empty()) {
      // Cancel skips the file asked about and leaves the rest out, and says so.
      EXPECT_TRUE(dialog->logText().contains(QString::fromStdString("Skipped: " + out_ + "/a.wav exists\n")));
      // Of the two files, a.wav is the one skipped and b.wav the one left out.
      EXPECT_TRUE(dialog->logText().endsWith("Stopped: 0, skipped: 1, left out: 1, with warnings: 0."));
    }
  }
}

// The source has two audio streams, which become song.mp3 and song(2).mp3. The second name is not
// among the batch's pairs as a file of its own, yet an existing file there must lead to the same
// question.
TEST_F(ConversionBatch, ALaterStreamsExistingOutputIsAskedAboutLikeTheFirst) {
  const std::string source = In("two_audio.avi", "song.avi");
  const struct {
    const char* name;
    int button;
    std::string secondWrittenAs;
  } cases[] = {
      {"auto rename", ControlId::AutoRename, "song(2)_001.mp3"},
      {"overwrite", ControlId::Overwrite, "song(2).mp3"},
  };
  for (const auto& c : cases) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    // Just the second stream's output exists, so exactly one prompt is due and it has to name
    // song(2).mp3.
    WriteText(out_ + "/song(2).mp3", "old");
    test::PromptAnswerer answerer({test::ClickPrompt(c.button)});
    auto dialog = MakeDialog(test::MakeRequest({source}, out_, kMp3));
    ASSERT_TRUE(test::RunToEnd(*dialog)) << c.name;
    ASSERT_EQ(answerer.messages.size(), 1u) << c.name;
    EXPECT_EQ(answerer.messages.front().toStdString(),
              "The file \"" + out_ + "/song(2).mp3\" has already existed!\n\nPlease select the settings you want.");
    EXPECT_TRUE(test::OutputIsValid(out_ + "/" + c.secondWrittenAs)) << c.name;
    // With Overwrite this path is the new output itself, which the validity check above has
    // covered; with a rename the old file has to be intact.
    if (c.button == ControlId::AutoRename) {
      EXPECT_EQ(ReadText(out_ + "/song(2).mp3"), "old");
    }
    // The log names every output.
    EXPECT_TRUE(dialog->logText().toStdString().find("To:   " + out_ + "/song.mp3\n      " + out_ + "/" +
                                                     c.secondWrittenAs + "\nConverting complete!") != std::string::npos)
        << dialog->logText().toStdString();
  }
}

// The user agreed to overwrite, but a stop means that no finished output exists to take the old
// file's place. The old contents therefore stay and the part converted so far is dropped.
TEST_F(ConversionBatch, StopNeverReplacesAnExistingFile) {
  const std::string longSource = LongSource();
  const std::string longOut = test::OutputPath(out_, longSource, "mp3");
  WriteText(longOut, "old");
  test::PromptAnswerer answerer({test::ClickPrompt(ControlId::Overwrite)});
  auto dialog = MakeDialog(test::MakeRequest({longSource}, out_, kMp3));
  dialog->show();
  // Waits until progress shows, so that the stop falls in the middle of the conversion and after
  // the prompt has been answered.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*dialog, ControlId::Percent) != "0%"; }, 30000));
  FindControl<QAbstractButton>(dialog.get(), ControlId::StopOrExit)->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->batchFinished(); }, 30000));
  EXPECT_EQ(ReadText(longOut), "old");
  // Nothing but the old file may be there, so the unfinished output has to be gone once the batch
  // has finished.
  EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"long.mp3"});
  // A stop is neither a completion nor a failure: it says where it came and what was kept.
  const std::regex stopped("From: .*\nTo:   .*\nStopped at \\d+:\\d\\d of 10:00; the existing file was kept as it was\n\n" +
                           Summary(0, 0) + "\nStopped: 1, skipped: 0, left out: 0, with warnings: 0\\.");
  // regex_match has to cover the whole log, so an extra line fails the test. The position of the
  // stop depends on the machine's speed and is matched as digits.
  EXPECT_TRUE(std::regex_match(dialog->logText().toStdString(), stopped)) << dialog->logText().toStdString();
}

// Unlike a stop over an existing file, one with a free destination keeps what has been converted.
// The test runs the same batch with each way of stopping and expects the same result.
TEST_F(ConversionBatch, StopKeepsTheRunningFileAndLeavesTheRestAlone) {
  // One file at a time, as on a machine of one core.
  test::ScopedCores oneCore(1);
  const std::string longSource = LongSource();
  const std::string later = In("pcm16.wav", "later.wav");
  const std::string laterOut = test::OutputPath(out_, later, "mp3");
  // Stop, Escape and the close box have to act alike while the batch runs: none of them may close
  // the window before the end.
  const struct {
    const char* name;
    std::function<void(ProgressDialog&)> stop;
  } ways[] = {
      {"Stop", [](ProgressDialog& d) { FindControl<QAbstractButton>(&d, ControlId::StopOrExit)->click(); }},
      {"Escape", [](ProgressDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close box", [](ProgressDialog& d) { d.close(); }},
  };
  for (const auto& way : ways) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    // Puts a known text where the second file's output would go, so that any write to it would
    // show.
    WriteText(laterOut, "kept");
    test::PromptAnswerer answerer({});
    auto dialog = MakeDialog(test::MakeRequest({longSource, later}, out_, kMp3));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*dialog, ControlId::Percent) != "0%"; }, 30000)) << way.name;
    way.stop(*dialog);
    // Checked before the event loop runs again, so it shows that the request itself did not hide
    // the window.
    EXPECT_TRUE(dialog->isVisible()) << way.name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->batchFinished(); }, 30000)) << way.name;

    const std::string longOut = test::OutputPath(out_, longSource, "mp3");
    // The running file is stopped, not completed; the one after it is left out.
    const std::regex stopped("From: .*\nTo:   .*\nStopped at \\d+:\\d\\d of 10:00; the part converted is kept\n\n" +
                             Summary(0, 0) + "\nStopped: 1, skipped: 0, left out: 1, with warnings: 0\\.");
    EXPECT_TRUE(std::regex_match(dialog->logText().toStdString(), stopped)) << way.name << dialog->logText().toStdString();
    EXPECT_TRUE(dialog->isVisible()) << way.name;
    EXPECT_EQ(Text(*dialog, ControlId::StopOrExit), "Exit");
    const auto decoded = test::DecodeWithFfmpeg(longOut);
    // 44100 samples for 2 channels of 2 bytes make 176400 bytes per second. The kept part must
    // decode to more than half a second, 88200 bytes, and to less than 590 of the 600 seconds.
    const std::size_t bytesPerSecond = 44100 * 2 * 2;
    EXPECT_GT(decoded.size(), bytesPerSecond / 2) << way.name;
    // Shorter than the whole ten minutes: the stop cut it, however fast the encoders ran.
    EXPECT_LT(decoded.size(), bytesPerSecond * 590) << way.name;
    EXPECT_TRUE(answerer.messages.empty()) << way.name;
    EXPECT_EQ(ReadText(laterOut), "kept") << way.name;
    EXPECT_EQ(FilesIn(out_), (std::vector<std::string>{"later.mp3", "long.mp3"})) << way.name;
  }
}

// With two cores the files after a long one run and end beside it; the window still shows
// them as if one followed the other: the log in the list's order, the batch line never back.
TEST_F(ConversionBatch, FilesConvertedSideBySideAreShownInTheListsOrder) {
  // The cores are limited to two, so that two files run at the same time however many the machine
  // has; with fewer available the test has nothing to show and is skipped.
  test::ScopedCores twoCores(2);
  if (twoCores.Available() < 2) GTEST_SKIP() << "this machine lets the test use one core";
  // The first file is far longer than the two after it, so these can end while it is still
  // running. That is the case in which the log would get out of order if blocks were written as
  // files finish.
  const std::string first = In("sixty_seconds.wav", "first.wav");
  const std::string second = In("pcm16.wav", "second.wav");
  const std::string third = In("tone.mp3", "third.mp3");
  auto dialog = MakeDialog(test::MakeRequest({first, second, third}, out_, kMp3));
  // Made after the dialog and before the batch starts, so that it sees the first line and is gone
  // before the label.
  LabelHistory batchLine(*FindControl<QLabel>(dialog.get(), ControlId::BatchLine));
  ASSERT_TRUE(test::RunToEnd(*dialog));

  const std::string firstOut = test::OutputPath(out_, first, "mp3");
  const std::string secondOut = test::OutputPath(out_, second, "mp3");
  const std::string thirdOut = test::OutputPath(out_, third, "mp3");
  // The write times show that the files really ran side by side: had they run in turn, the second
  // output would be the newer one.
  EXPECT_LT(fs::last_write_time(secondOut), fs::last_write_time(firstOut)) << "the second file waited for the first";
  EXPECT_EQ(dialog->logText().toStdString(), Block(first, firstOut, true) + Block(second, secondOut, true) +
                                                 Block(third, thirdOut, true) + Summary(3, 0));
  const QStringList shown = batchLine.texts.filter("Converting (");
  // A sorted copy shows whether the line ever went back. Sorting as text does for three files, but
  // with ten or more "(10/" would come before "(2/".
  QStringList inOrder = shown;
  std::sort(inOrder.begin(), inOrder.end());
  EXPECT_EQ(shown, inOrder) << shown.join(" | ").toStdString();
  EXPECT_EQ(shown.front(), "Converting (1/3) ...");
  EXPECT_EQ(FindControl<QProgressBar>(dialog.get(), ControlId::FileProgress)->value(), 100);
}

// Stop ends every file running and begins none: two long files stopped, the short one after
// them left out.
TEST_F(ConversionBatch, StopEndsEveryFileRunningSideBySide) {
  test::ScopedCores twoCores(2);
  if (twoCores.Available() < 2) GTEST_SKIP() << "this machine lets the test use one core";
  const std::string longSource = LongSource();
  const std::string alsoLong = in_ + "/also_long.wav";
  // A copy under another name, since LongSource writes to one fixed path.
  fs::copy_file(longSource, alsoLong);
  const std::string later = In("pcm16.wav", "later.wav");
  auto dialog = MakeDialog(test::MakeRequest({longSource, alsoLong, later}, out_, kMp3));
  dialog->show();
  // Waits for visible progress, so that the stop reaches a batch that is already converting.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Text(*dialog, ControlId::Percent) != "0%"; }, 30000));
  FindControl<QAbstractButton>(dialog.get(), ControlId::StopOrExit)->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->batchFinished(); }, 30000));

  // The blocks have to follow the order of the list, whichever file stopped first. The slash
  // before "long.wav" keeps that pattern from matching "also_long.wav".
  const std::regex stopped(
      "From: .*/long.wav\nTo:   .*\nStopped at \\d+:\\d\\d of 10:00; the part converted is kept\n\n"
      "From: .*/also_long.wav\nTo:   .*\nStopped at \\d+:\\d\\d of 10:00; the part converted is kept\n\n" +
      Summary(0, 0) + "\nStopped: 2, skipped: 0, left out: 1, with warnings: 0\\.");
  EXPECT_TRUE(std::regex_match(dialog->logText().toStdString(), stopped)) << dialog->logText().toStdString();
  // Both partial outputs are kept, and later.mp3 is missing because its conversion never began.
  EXPECT_EQ(FilesIn(out_), (std::vector<std::string>{"also_long.mp3", "long.mp3"}));
}

// The four cases cover each combination of the two boxes, so that neither choice can bring the
// other about.
TEST_F(ConversionBatch, EndOfBatchClosesAndShutsDownOnlyWhenAsked) {
  const struct {
    bool autoClose;
    bool shutDown;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    // Fresh counters for each case, so that the sound and the power requests can be compared with
    // exact numbers; done before the dialog takes its services.
    doubles_ = {};
    fs::remove_all(out_);
    fs::create_directories(out_);
    test::PromptAnswerer noPrompt({});
    auto dialog = MakeDialog(test::MakeRequest({In("pcm16.wav", "a.wav")}, out_, kWav));
    // Both boxes are set before RunToEnd, because showing the dialog starts the batch.
    FindControl<QCheckBox>(dialog.get(), ControlId::AutoClose)->setChecked(c.autoClose);
    FindControl<QCheckBox>(dialog.get(), ControlId::ShutDown)->setChecked(c.shutDown);
    ASSERT_TRUE(test::RunToEnd(*dialog));
    EXPECT_EQ(dialog->isVisible(), !c.autoClose) << c.autoClose << c.shutDown;
    EXPECT_EQ(doubles_.sound.plays, 1);
    EXPECT_EQ(doubles_.power.powerOffRequests, c.shutDown ? 1 : 0) << c.autoClose << c.shutDown;
    // The inhibition has to be released whether or not the computer is asked to shut down.
    EXPECT_EQ(doubles_.power.inhibitionsHeld, 0);
    EXPECT_TRUE(noPrompt.messages.empty());
    EXPECT_TRUE(dialog->logText().endsWith(QString::fromStdString(Summary(1, 0))));
  }
}

// The request to power off is still made once, and the reason the system gives for refusing goes
// into the message's informative text.
TEST_F(ConversionBatch, ARefusedShutdownIsReported) {
  doubles_.power.refusal = "Interactive authentication required.";
  // A source that does not exist gives a batch that ends almost at once, as no conversion is
  // needed to reach the shutdown.
  auto dialog = MakeDialog(test::MakeRequest({in_ + "/gone.wav"}, out_, kWav));
  FindControl<QCheckBox>(dialog.get(), ControlId::ShutDown)->setChecked(true);
  QString shown;
  // The message may open after batchFinished has turned true, so the action goes on waiting until
  // the text has been noted. Without that wait the test could end before the box appeared.
  test::WithModal<QMessageBox>(
      [&](QMessageBox& box) {
        shown = box.windowTitle() + "|" + box.text() + "|" + box.informativeText();
        box.accept();
      },
      [&] { ASSERT_TRUE(test::RunToEnd(*dialog)); ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); })); });
  EXPECT_EQ(shown, "Quorvane|InitiateSystemShutdown failed.|Interactive authentication required.");
  EXPECT_EQ(doubles_.power.powerOffRequests, 1);
}

TEST_F(ConversionBatch, ADestinationThatIsItsSourceIsReplacedOnlyByAFinishedOutput) {
  // WAV into WAV beside the source: the destination is the source itself.
  const std::string source = In("pcm16.wav", "same.wav");
  // Read before the batch, because the file that holds these bytes is the one to be replaced.
  const auto pcm = test::WavDataBytes(source);
  test::PromptAnswerer answerer({test::ClickPrompt(ControlId::Overwrite)});
  // The empty destination means beside the source, and the WAV format gives the same name again,
  // so both paths are equal.
  auto dialog = MakeDialog(test::MakeRequest({source}, "", kWav));
  ASSERT_TRUE(test::RunToEnd(*dialog));
  ASSERT_EQ(answerer.messages.size(), 1u);
  EXPECT_EQ(dialog->logText().toStdString(), Block(source, source, true) + Summary(1, 0));
  // The source must have been readable to the end while its replacement was being written. The
  // sound data are compared and not the whole file, since the header may be written differently.
  EXPECT_EQ(test::WavDataBytes(source), pcm);
  // Neither a renamed copy nor a temporary file may be left beside the source.
  EXPECT_EQ(FilesIn(in_), std::vector<std::string>{"same.wav"});
}

// The two failures come at different points: one source cannot be read at all, while the other
// fails after part of the output has been written. In both the user has agreed to overwrite, and
// the old file must stay all the same.
TEST_F(ConversionBatch, AFailedOverwriteKeepsTheExistingFile) {
  const struct {
    const char* name;
    const char* fixture;
    std::uint64_t fileSizeLimit;  // 0: none
    std::string reason;
  } failures[] = {
      {"unreadable source", "not_media.wav", 0, kUndecodable},
      {"disk full while writing", "pcm16.wav", 100000, "cannot write \"OUT\": File too large\n"},
  };
  for (const auto& f : failures) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    const std::string source = In(f.fixture, "take.wav");
    const std::string existing = test::OutputPath(out_, source, "wav");
    WriteText(existing, "earlier output");
    test::PromptAnswerer answerer({test::ClickPrompt(ControlId::Overwrite)});
    auto dialog = MakeDialog(test::MakeRequest({source}, out_, kWav));
    {
      // The limit is set after the fixtures have been copied and ends with this block, so it holds
      // for the batch alone and not for the checks or the next case. Its 100000 bytes are well
      // below the 529200 bytes of sound the output needs.
      std::optional<test::FileSizeLimit> limit;
      if (f.fileSizeLimit) limit.emplace(f.fileSizeLimit);
      ASSERT_TRUE(test::RunToEnd(*dialog)) << f.name;
    }
    // The table writes OUT for the output's path, which is not known until the sandbox exists. A
    // reason without OUT passes through unchanged.
    const std::string reason = std::regex_replace(f.reason, std::regex("OUT"), existing);
    EXPECT_EQ(dialog->logText().toStdString(), Block(source, existing, false, reason) + Summary(0, 1)) << f.name;
    EXPECT_TRUE(ReadText(existing) == "earlier output") << f.name << ": the existing file was replaced";
    // The partly written output must be removed as well, so the old file is the one entry left.
    EXPECT_EQ(FilesIn(out_), std::vector<std::string>{"take.wav"}) << f.name;
  }
}

// The file has 60 seconds at 8 kHz, or 480000 samples. The row's range from 2500 to 7500 leaves
// the middle half, 240000 samples; a source without a matching row is converted whole.
TEST_F(ConversionBatch, EachSourceTakesTheRangeOfItsOwnListRow) {
  const std::string source = In("sixty_seconds.wav", "speech.wav");
  MediaListCtrl list;
  list.CreateColumns("FileName,0,160;Type,0,50;Size,3,80;BeginTime,3,80;EndTime,3,80;Path,0,300;");
  const QString path = QString::fromStdString(source);
  const struct {
    const char* name;
    QString rowPath;
    std::int64_t samples;  // 8 kHz
  } cases[] = {
      {"row of the source", path, 240000},
      {"row of another letter case", path.toUpper(), 480000},
      {"no row", QString(), 480000},
  };
  for (const auto& c : cases) {
    list.DeleteAllRows();
    // A row for another file with a narrow range comes first, so taking the first row instead of
    // the matching one would give the wrong length.
    list.AddRow({"other.wav", "wav", "1 KB", "0", "100", in_.c_str() + QString("/other.wav")});
    if (!c.rowPath.isEmpty()) list.AddRow({"speech.wav", "wav", "1 KB", "2500", "7500", c.rowPath});
    BatchRequest request = test::MakeRequest({source}, out_, kWav);
    // The request refers to the list by address; the list is declared outside the loop and so
    // outlives each dialog.
    request.mediaList = &list;
    auto dialog = MakeDialog(std::move(request));
    ASSERT_TRUE(test::RunToEnd(*dialog)) << c.name;
    const std::string output = test::OutputPath(out_, source, "wav");
    EXPECT_EQ(test::ReadAudioFacts(output).samples, c.samples) << c.name;
    // Each case writes to the same path, so the output goes before the next one starts.
    fs::remove(output);
  }
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// Clicks a control as a user does, through the window system, where a modal window would
// block it.
void UserClick(QWidget& control) { QTest::mouseClick(&control, Qt::LeftButton, {}, control.rect().center()); }

// The clicks are made from within the prompt's action, while the question is still open. If the
// prompt blocked the progress dialog, none of them would get through.
TEST_F(ConversionBatch, TheProgressDialogStaysUsableWhileThePromptAsks) {
  const std::string a = In("pcm16.wav", "a.wav");
  const std::string b = In("pcm16.wav", "b.wav");
  for (const bool stop : {false, true}) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    WriteText(out_ + "/a.wav", "old");
    auto dialog = MakeDialog(test::MakeRequest({a, b}, out_, kWav));
    QString advancedWhileAsked;
    bool autoCloseWhileAsked = false;
    // Declared after the dialog, which the action reaches by reference. The action runs from the
    // event loop inside RunToEnd, when the dialog is already shown.
    test::PromptAnswerer answerer({[&](ExistingFilePrompt& prompt) {
      UserClick(*FindControl<QAbstractButton>(dialog.get(), ControlId::Advanced));
      // Read at once after the click, so the changed caption shows that the dialog reacted while
      // the question was open.
      advancedWhileAsked = Text(*dialog, ControlId::Advanced);
      auto& autoClose = *FindControl<QCheckBox>(dialog.get(), ControlId::AutoClose);
      UserClick(autoClose);
      autoCloseWhileAsked = autoClose.isChecked();
      // The second click takes the tick away again, so that the batch does not close the dialog at
      // its end.
      UserClick(autoClose);
      // Stop answers the question as Cancel does; otherwise the user answers it.
      if (stop) {
        // Once stopped, the batch leaves a.wav as it was and does not go on to b, so the folder
        // keeps its single file.
        UserClick(*FindControl<QAbstractButton>(dialog.get(), ControlId::StopOrExit));
      } else {
        FindControl<QAbstractButton>(&prompt, ControlId::AutoRename)->click();
      }
    }});
    ASSERT_TRUE(test::RunToEnd(*dialog)) << stop;
    ASSERT_EQ(answerer.messages.size(), 1u) << stop;
    EXPECT_EQ(advancedWhileAsked, "<< Advanced") << stop;
    EXPECT_TRUE(autoCloseWhileAsked) << stop;
    EXPECT_EQ(ReadText(out_ + "/a.wav"), "old") << stop;
    // After a rename the new output of a stands beside the old file, and b is converted without a
    // question because its name is free.
    const std::vector<std::string> expected =
        stop ? std::vector<std::string>{"a.wav"} : std::vector<std::string>{"a.wav", "a_001.wav", "b.wav"};
    EXPECT_EQ(FilesIn(out_), expected) << stop;
  }
}

// The bar and the percentage belong to the last file of the list: 100 when it was converted, and 0
// when it could not be read, even though the file before it had reached 100.
TEST_F(ConversionBatch, TheBarShowsTheLastFilesOwnEnd) {
  const std::string tone = In("pcm16.wav", "tone.wav");
  const std::string broken = In("not_media.wav", "broken.wav");
  const struct {
    std::vector<std::string> sources;
    int bar;
  } cases[] = {
      {{broken, tone}, 100},
      // A file that fails before its conversion starts does not show the one before.
      {{tone, broken}, 0},
  };
  for (const auto& c : cases) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    auto dialog = MakeDialog(test::MakeRequest(c.sources, out_, kMp3));
    ASSERT_TRUE(test::RunToEnd(*dialog)) << c.bar;
    EXPECT_EQ(FindControl<QProgressBar>(dialog.get(), ControlId::FileProgress)->value(), c.bar);
    // The label has to agree with the bar, so neither may keep a value from the earlier file.
    EXPECT_EQ(Text(*dialog, ControlId::Percent), QString::number(c.bar) + "%");
  }
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// The same batch runs twice, once with the progress dialog active at the end and once with another
// window active; the notice is due in the second run alone.
TEST_F(ConversionBatch, ABatchThatEndsWhileTheUserIsElsewhereIsToldByANotice) {
  const std::string a = In("pcm16.wav", "a.wav");
  for (const bool elsewhere : {false, true}) {
    fs::remove_all(out_);
    fs::create_directories(out_);
    WriteText(out_ + "/a.wav", "old");
    // Cleared before each run, so that the texts compared below come from this run.
    doubles_.notice = {};
    QWidget otherWindow;
    auto dialog = MakeDialog(test::MakeRequest({a}, out_, kWav));
    // The existing file holds the batch until the prompt is answered, from wherever the user is.
    test::PromptAnswerer answerer({[&](ExistingFilePrompt& prompt) {
      // Picks the window that is to be active when the batch goes on. Answering the prompt comes
      // last, so the batch cannot end before the choice has taken effect.
      QWidget& active = elsewhere ? otherWindow : static_cast<QWidget&>(*dialog);
      active.show();
      active.activateWindow();
      // The window system activates a window some time after it is asked, so the action waits for
      // that before it answers.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&active)) << elsewhere;
      FindControl<QAbstractButton>(&prompt, ControlId::AutoRename)->click();
    }});
    ASSERT_TRUE(test::RunToEnd(*dialog)) << elsewhere;
    if (!elsewhere) {
      EXPECT_TRUE(doubles_.notice.texts.isEmpty());
      continue;
    }
    EXPECT_EQ(doubles_.notice.texts, QStringList{QString::fromStdString(Summary(1, 0))});
    // Its action opens the destination, even once the dialog has gone.
    dialog.reset();
    ASSERT_TRUE(doubles_.notice.openDestination);
    doubles_.notice.openDestination();
    // The first run opens nothing and leaves the loop early, so exactly one folder has been opened
    // by now, and it is the batch's destination.
    ASSERT_EQ(doubles_.opener.opened.size(), 1u);
    EXPECT_EQ(doubles_.opener.opened.front(), QUrl::fromLocalFile(QString::fromStdString(out_)));
    // Where no application opens folders, the action says so, without the dialog.
    doubles_.opener.fails = true;
    QString warning;
    // The action is called a second time, now with an opener that fails, and must report it in a
    // message of its own that names the folder.
    test::WithModal<QMessageBox>(
        [&](QMessageBox& box) {
          warning = box.text();
          box.accept();
        },
        [&] { doubles_.notice.openDestination(); });
    EXPECT_EQ(warning, QStringLiteral("No application is set to open \"%1\".").arg(QString::fromStdString(out_)));
  }
}

}  // namespace
}  // namespace quorvane
