// The same batches through the window's worker and through the command line: each file ends
// with the same outcome, the same reason in the same words, and the batch with the same summary.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "support/BackgroundProcess.h"
#include "support/ScopedCores.h"
#include "support/ScopedMount.h"
#include "support/TestMedia.h"
#include "ui/progress/BatchView.h"
#include "ui/progress/ConversionWorker.h"

namespace quorvane {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The output format index for the window's batch; it has to select the same format as "-f mp3"
// does in RunCommandLine, or the two runs could not be compared.
constexpr int kMp3 = 2;

// The window's side of a batch without the window: what the worker logs and asks.
class RecordingView final : public BatchView, public ProgressReceiver {
 public:
  // The display calls are dropped, since the comparison rests on the log alone.
  void ShowBatchLine(const std::string&) override {}
  void ShowCurrentFile(const std::string&) override {}
  void ShowBatchProgress(const std::string&) override {}
  void ShowFilePercent(int) override {}
  // Pieces are joined just as they come, with no newline added, so the line ends FromLog searches
  // for are the worker's own.
  void AppendLog(const std::string& line) override { log += line; }
  // Answers at once with the story's choice, so a batch that meets an existing output does not
  // wait for a person.
  ExistingFileAnswer AskAboutExistingFile(const std::string&) override { return {answer, false}; }
  RangeTexts RangeOf(const std::string&) override { return {}; }
  bool StopRequested() const override { return stop_; }
  void BatchFinished() override {}
  void ResetProgress() override {}
  bool ReportProgress(double percent, const Converter&) override {
    // Stop is pressed from inside the progress report, once a file is at least 1 percent done, so
    // that there is a converted part to keep. The same call already returns false.
    if (stopWhenUnderWay && percent >= 1) stop_ = true;
    return !stop_;
  }

  std::string log;
  ExistingFileAnswer::Choice answer = ExistingFileAnswer::Choice::Cancel;
  bool stopWhenUnderWay = false;

 private:
  // Once set it stays set, so StopRequested also holds for the sources after the stopped one,
  // which the summary then counts as left out.
  bool stop_ = false;
};

// One file's end as a front end told it.
struct Told {
  // One of completed, failed, skipped or stopped. It stays empty when the source was not found in
  // the log, which then fails the comparison with the story.
  std::string status;
  std::string reason;
  std::string warning;
  std::string output;
};

// The search resumes behind the inserted text, so a replacement that contains `what` is not
// replaced again: "a" to "aa" in "ba" gives "baa", goes on at index 3 and ends. `what` must not be
// empty, because an empty string is found at every position.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
    text.replace(at, what.size(), with);
  return text;
}

// The window log's block of `source`, read back into its parts.
Told FromLog(const std::string& log, const std::string& source) {
  Told told;
  // The newline after the path keeps a source from matching a longer path that begins with it.
  const auto begin = log.find("From: " + source + "\n");
  if (begin == std::string::npos) return told;
  // A block ends at the first blank line. The + 1 below keeps the newline of its last line, which
  // the patterns need, as each of them ends in one.
  const auto end = log.find("\n\n", begin);
  const std::string block = log.substr(begin, end - begin + 1);
  std::smatch found;
  if (std::regex_search(block, found, std::regex("\nTo:   (.*)\n"))) told.output = found[1];
  // The reason is the line after the failure heading. A dot does not match a newline in these
  // expressions, so each group stops at the end of its line.
  if (std::regex_search(block, found, std::regex("Converting failed! \\(Unknown reason!\\)\n(.*)\n"))) {
    told.status = "failed";
    told.reason = found[1];
  } else if (std::regex_search(block, found, std::regex("\nSkipped: (.*)\n"))) {
    told.status = "skipped";
    told.reason = found[1];
    // A skipped file produced nothing, so a path found on its To: line must not pass for an
    // output.
    told.output.clear();
  } else if (std::regex_search(block, found, std::regex("\n(Stopped at .*)\n"))) {
    // The group takes in the words "Stopped at", because the story's pattern covers the whole
    // sentence.
    told.status = "stopped";
    told.reason = found[1];
  } else if (block.find("Converting complete!\n") != std::string::npos) {
    told.status = "completed";
  }
  // Stands outside the chain above because a warning can come with another outcome: the cut FLAC
  // is completed and has one.
  if (std::regex_search(block, found, std::regex("\nWarning: (.*)\n"))) told.warning = found[1];
  return told;
}

std::string JsonField(const std::string& record, const std::string& name) {
  std::smatch found;
  if (!std::regex_search(record, found, std::regex("\"" + name + "\":(null|\"((?:[^\"\\\\]|\\\\.)*)\")"))) return {};
  return Replaced(Replaced(found[2], "\\\"", "\""), "\\\\", "\\");
}

// The command line's JSON record of `source`, read back into its parts.
Told FromJson(const std::string& output, const std::string& source) {
  Told told;
  std::istringstream lines(output);
  // The output holds one record per line, so each line is tested by itself.
  for (std::string record; std::getline(lines, record);) {
    // The path is compared in its raw form, without JSON escaping, so the sources must have names
    // that JSON writes unchanged.
    if (record.find("\"source\":\"" + source + "\"") == std::string::npos) continue;
    told.status = JsonField(record, "status");
    told.reason = JsonField(record, "reason");
    std::smatch found;
    // Warnings and outputs are arrays, and just the first entry is read. An empty array does not
    // match and leaves the field empty, as in a Told read from a log without that line.
    if (std::regex_search(record, found, std::regex("\"warnings\":\\[\"((?:[^\"\\\\]|\\\\.)*)\""))) told.warning = found[1];
    if (std::regex_search(record, found, std::regex("\"outputs\":\\[\"((?:[^\"\\\\]|\\\\.)*)\""))) told.output = found[1];
  }
  return told;
}

// One batch and what both front ends must tell about it. The status is compared as plain text,
// while reason and warning must match their expressions from start to end, so an empty pattern
// demands an empty text.
struct Story {
  const char* name;
  // Makes the sources (and anything in the way) for a batch writing to `out`.
  std::function<std::vector<std::string>(const std::string& out)> sources;
  // What the first source's end says; regular expressions, with <out> for the output folder.
  std::string status;
  std::string reason;
  std::string warning;
  std::string summary;  // the finished line and, when there is one, the line after it
  // The window's answer when an output exists, and the command line's counterpart.
  ExistingFileAnswer::Choice answer = ExistingFileAnswer::Choice::Cancel;
  // These have to lead the command line to the decision that `answer` stands for in the window,
  // such as "--on-exists rename" for AutoRename.
  std::vector<std::string> commandLineOptions;
  // What is mounted over each output folder before the run: nothing, a file system of limited size
  // that fills up, or a read-only one.
  enum class Mount { None, Full, ReadOnly } mount = Mount::None;
  // Stops the first file midway: through the progress report in the window, by SIGINT on the
  // command line.
  bool stop = false;
  // Cancel has no counterpart on the command line: only the first file's story is shared.
  bool windowOnlySummary = false;
};

class OneStory : public testing::Test {
 protected:
  // The command line gets this empty file through --config, so its run does not depend on settings
  // from outside the temporary folder.
  void SetUp() override { test::WriteFileBytes(config_, {}); }
  // Writes a sine tone under in/. The path depends on the name alone, so a second call with that
  // name writes the file again and returns the same path, which the test relies on when it builds
  // the sources twice.
  std::string Tone(const std::string& name, int seconds) const {
    const auto path = dir_.File("in/" + name);
    fs::create_directories(dir_.path() / "in");
    const auto r = test::RunProcess({"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth",
                                     std::to_string(seconds), "sine", "440"});
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    return path;
  }
  // A FLAC of 25 s whose last 64 % of bytes are gone; its header still declares 25 s.
  std::string CutFlac() const {
    const auto whole = Tone("whole.wav", 25);
    const auto path = dir_.File("in/cut.flac");
    const auto r = test::RunProcess({"sox", "-V1", whole, path});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    // A steady tone compresses evenly, so 36 % of the bytes hold roughly 9 of the 25 seconds. That
    // is under ten, as the story's pattern 0:0\d requires.
    fs::resize_file(path, fs::file_size(path) * 36 / 100);
    return path;
  }
  std::string Noise() const {
    // The fixed seed gives the same bytes on each call, so both front ends judge an identical
    // file.
    std::mt19937 random(27);
    std::vector<std::uint8_t> bytes(20 * 1024);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    const auto path = dir_.File("in/noise.mp3");
    fs::create_directories(dir_.path() / "in");
    test::WriteFileBytes(path, bytes);
    return path;
  }

  std::string RunWindow(const Story& story, const std::vector<std::string>& sources, const std::string& out) const {
    BatchJob job;
    job.settings.General.OutputFormat = kMp3;
    job.destinationFolder = out;
    for (const auto& path : sources) {
      BatchSource source;
      source.path = path;
      job.sources.push_back(source);
    }
    RecordingView view;
    view.answer = story.answer;
    view.stopWhenUnderWay = story.stop;
    // The view is passed twice because RecordingView plays both parts, batch view and progress
    // receiver. Run works on this thread, and the log is read as soon as it returns.
    ConversionWorker(job, view, view).Run();
    return view.log;
  }

  test::ProcessResult RunCommandLine(const Story& story, const std::vector<std::string>& sources,
                                     const std::string& out) const {
    // One job at a time, to match the window on one core. The story's options go in before the
    // sources.
    std::vector<std::string> arguments{test::ConvertProgramPath(), "--config", config_, "-f", "mp3", "--json",
                                       "-j", "1", "-o", out};
    arguments.insert(arguments.end(), story.commandLineOptions.begin(), story.commandLineOptions.end());
    arguments.insert(arguments.end(), sources.begin(), sources.end());
    test::BackgroundProcess process(arguments);
    if (story.stop) {
      // The command line gives this test no progress call, so the first entry in the output folder
      // shows that converting has begun. The wait ends after 30 s at the latest, and `out` must
      // exist and be empty beforehand.
      const auto bound = std::chrono::steady_clock::now() + 30s;
      while (fs::is_empty(out) && std::chrono::steady_clock::now() < bound) std::this_thread::sleep_for(10ms);
      // A little more time, so that the signal comes in the middle of the file and not just as its
      // output is created.
      std::this_thread::sleep_for(200ms);
      process.Signal(SIGINT);
    }
    const auto result = process.Wait(60s);
    EXPECT_TRUE(result) << story.name << ": no end";
    // A run that did not end in time yields an empty result, so the comparisons that follow fail
    // normally instead of reading an empty optional.
    return result.value_or(test::ProcessResult{});
  }

  test::TempDir dir_;
  // The initializer uses dir_, so dir_ must stay declared before it: members are initialized in
  // the order of their declaration.
  std::string config_ = dir_.File("Config.ini");
};

TEST_F(OneStory, EachFileEndsTheSameInTheWindowAndOnTheCommandLine) {
  // The command line runs one job; the window, on one core, one file at a time too.
  test::ScopedCores oneCore(1);
  using Choice = ExistingFileAnswer::Choice;
  const std::string quiet = "Conversion finished: Completed:1, Failed:0.";
  const std::string failedOne = "Conversion finished: Completed:0, Failed:1.";
  // Each sources function runs twice, once per output folder, and must return the same paths both
  // times. The outcome in an entry is that of its first source; further sources show only in the
  // summary.
  const std::vector<Story> stories{
      {"completed", [&](const std::string&) { return std::vector<std::string>{Tone("tone.wav", 2)}; }, "completed", "",
       "", quiet, Choice::Cancel, {}, Story::Mount::None, false, false},
      {"a source shorter than it declares", [&](const std::string&) { return std::vector<std::string>{CutFlac()}; },
       "completed", "", R"(the source ended at 0:0\d\.\d of the 0:25\.0 it declares)",
       quiet + "\nStopped: 0, skipped: 0, left out: 0, with warnings: 1.", Choice::Cancel, {}, Story::Mount::None, false,
       false},
      {"random bytes", [&](const std::string&) { return std::vector<std::string>{Noise()}; }, "failed",
       "not a media file FFmpeg recognises", "", failedOne, Choice::Cancel, {}, Story::Mount::None, false, false},
      {"a video-only file", [](const std::string&) { return std::vector<std::string>{test::MediaPath("video_only.avi")}; },
       "failed", "it has no audio stream that can be decoded", "", failedOne, Choice::Cancel, {}, Story::Mount::None,
       false, false},
      {"a missing file", [&](const std::string&) { return std::vector<std::string>{dir_.File("in/gone.wav")}; },
       "failed", "it cannot be opened: No such file or directory", "", failedOne, Choice::Cancel, {},
       Story::Mount::None, false, false},
      {"a full disk", [&](const std::string&) { return std::vector<std::string>{Tone("sixty.wav", 60)}; }, "failed",
       "cannot write \"<out>/sixty\\.mp3\": No space left on device", "", failedOne, Choice::Cancel, {},
       Story::Mount::Full, false, false},
      {"a read-only folder", [&](const std::string&) { return std::vector<std::string>{Tone("tone.wav", 2)}; },
       "failed", "cannot create a file in the folder \"<out>\": Read-only file system", "", failedOne, Choice::Cancel,
       {}, Story::Mount::ReadOnly, false, false},
      {"Stop mid-file",
       [&](const std::string&) { return std::vector<std::string>{Tone("long.wav", 600), Tone("tone.wav", 2)}; },
       "stopped", R"(Stopped at \d+:\d\d of 10:00; the part converted is kept)", "",
       "Conversion finished: Completed:0, Failed:0.\nStopped: 1, skipped: 0, left out: 1, with warnings: 0.",
       Choice::Cancel, {}, Story::Mount::None, true, false},
      {"Cancel in the prompt",
       [&](const std::string& out) {
         // A one-byte file under the name the first source would get, put into the folder of this
         // run, makes the batch ask about an existing output.
         test::WriteFileBytes(out + "/tone.mp3", {1});
         return std::vector<std::string>{Tone("tone.wav", 2), Tone("other.wav", 2)};
       },
       "skipped", "<out>/tone\\.mp3 exists", "",
       "Conversion finished: Completed:0, Failed:0.\nStopped: 0, skipped: 1, left out: 1, with warnings: 0.",
       Choice::Cancel, {"--on-exists", "skip"}, Story::Mount::None, false, true},
      {"Auto Rename",
       [&](const std::string& out) {
         // The new name is not spelled out here; the comparison of outputs further down demands
         // that both front ends pick the same one.
         test::WriteFileBytes(out + "/tone.mp3", {1});
         return std::vector<std::string>{Tone("tone.wav", 2)};
       },
       "completed", "", "", quiet, Choice::AutoRename, {"--on-exists", "rename"}, Story::Mount::None, false, false},
  };
  for (const auto& story : stories) {
    SCOPED_TRACE(story.name);
    // Each front end writes to a folder of its own, so the second run does not meet the outputs of
    // the first.
    const std::string windowOut = dir_.File(test::TestName(std::string("window ") + story.name));
    const std::string lineOut = dir_.File(test::TestName(std::string("line ") + story.name));
    // Declared inside the loop, so the mounts last through both runs of a story and are released
    // before the next one.
    std::vector<test::ScopedMount> mounts;
    for (const auto& out : {windowOut, lineOut}) {
      fs::create_directories(out);
      if (story.mount == Story::Mount::Full) mounts.push_back(test::ScopedMount::SizeLimited(out, 256));
      if (story.mount == Story::Mount::ReadOnly) mounts.push_back(test::ScopedMount::ReadOnly(out));
      // GTEST_SKIP returns from the test body, so where a mount is not possible the stories after
      // this one do not run either.
      if (!mounts.empty() && !mounts.back().Mounted()) GTEST_SKIP() << mounts.back().Why();
    }
    const auto windowSources = story.sources(windowOut);
    const auto lineSources = story.sources(lineOut);
    // The paths appear in reasons and are used to find each file's block or record, so the two
    // runs can only be compared when they are equal.
    ASSERT_EQ(windowSources, lineSources);

    const std::string log = RunWindow(story, windowSources, windowOut);
    const auto line = RunCommandLine(story, lineSources, lineOut);
    Told window = FromLog(log, windowSources.front());
    Told commandLine = FromJson(line.output, lineSources.front());
    // The two output folders differ by design. Putting <out> in their place lets the texts be
    // compared with the patterns and with each other.
    for (Told* told : {&window, &commandLine}) {
      const std::string& out = told == &window ? windowOut : lineOut;
      told->reason = Replaced(told->reason, out, "<out>");
      told->output = Replaced(told->output, out, "<out>");
    }
    const auto matches = [](const std::string& text, const std::string& pattern) {
      return std::regex_match(text, std::regex(pattern));
    };
    EXPECT_EQ(window.status, story.status) << log;
    EXPECT_TRUE(matches(window.reason, story.reason)) << window.reason;
    EXPECT_TRUE(matches(window.warning, story.warning)) << window.warning;
    // Compared with the window's status, which was just checked against the story, so a difference
    // between the front ends shows up as such.
    EXPECT_EQ(commandLine.status, window.status) << line.output;
    if (!story.stop) {
      // Where Stop came differs between the two runs; every other word is the same.
      EXPECT_EQ(commandLine.reason, window.reason);
      EXPECT_EQ(commandLine.warning, window.warning);
    } else {
      EXPECT_TRUE(matches(commandLine.reason, story.reason)) << commandLine.reason;
    }
    // Outputs are compared for completed files only, as the other outcomes need not leave a
    // finished one.
    if (story.status == "completed") {
      EXPECT_EQ(commandLine.output, window.output);
    }
    // The summary ends the log, and comes the same on the command line.
    EXPECT_EQ(log.substr(log.size() - std::min(log.size(), story.summary.size())), story.summary) << log;
    if (!story.windowOnlySummary) {
      // The summary comes on the error stream, apart from the JSON records. The added newline
      // makes sure that its last line ends there and does not run on.
      EXPECT_NE(line.errors.find(story.summary + "\n"), std::string::npos) << line.errors;
    }
  }
}

}  // namespace
}  // namespace quorvane
