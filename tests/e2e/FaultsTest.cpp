#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <thread>

#include "CommandLineTest.h"
#include "support/BackgroundProcess.h"
#include "support/OutputChecks.h"
#include "support/ScopedMount.h"
#include "support/TestMedia.h"

extern char** environ;

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Contains;
using test::kTimeBound;
using test::MediaPath;

using CommandLineFaults = test::CommandLineTest;

// The per-file lines of a batch's output: converted, failed or stopped.
std::size_t FinishedFiles(const std::string& output) {
  std::size_t lines = 0;
  for (const char* status : {": Converting ", ": Stopped at "}) {
    for (std::size_t at = 0; (at = output.find(status, at)) != std::string::npos; ++at) ++lines;
  }
  return lines;
}

// The files left out, as the summary's second line counts them; empty without that line.
std::optional<std::size_t> LeftOut(const std::string& output) {
  std::smatch found;
  static const std::regex line(R"((?:^|\n)Stopped: \d+, skipped: \d+, left out: (\d+), with warnings: \d+\.\n)");
  if (!std::regex_search(output, found, line)) return std::nullopt;
  return std::stoul(found[1]);
}

// Every file in the folder is a valid output, and nothing half-made is left beside them.
void ExpectOnlyValidOutputs(const std::string& folder, const std::string& what) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(Contains(name, ".quorvane-")) << what << ": temporary left: " << name;
    std::string why;
    EXPECT_TRUE(test::OutputIsValid(entry.path().string(), &why)) << what << ": " << name << ": " << why;
  }
}

TEST_F(CommandLineFaults, ADestinationThatFillsUpFailsTheFileAndNeverReportsItComplete) {
  const auto source = Tone("long.wav", 30);  // 5 MB of PCM, 480 KB of MP3 or WMA
  const auto out = Folder("small");
  auto mount = test::ScopedMount::SizeLimited(out, 256);
  // Where no file system can be mounted, a file size limit makes writes fail the same way.
  std::optional<test::FileSizeLimit> limit;
  if (!mount.Mounted()) limit.emplace(256 * 1024);
  for (const std::string& format : test::kEveryFormat) {
    const auto r = Convert({"-f", format, "-o", out, "--on-exists", "overwrite", source});
    EXPECT_EQ(r.exitCode, 1) << format << ": " << r.output << r.errors;
    EXPECT_TRUE(Contains(r.output, "Converting failed: ")) << format << ": " << r.output;
    EXPECT_FALSE(Contains(r.output, "Converting complete!")) << format << ": " << r.output;
    EXPECT_TRUE(Contains(r.output, "Completed:0, Failed:1.")) << format << ": " << r.output;
    // What is left of a full disk's output is one a player can use to its end, or nothing.
    ExpectOnlyValidOutputs(out, format);
  }
  // The WAV that hit the limit says no more than it holds.
  if (fs::exists(out + "/long.wav")) {
    std::string why;
    EXPECT_TRUE(test::WavHeaderIsHonest(out + "/long.wav", &why)) << why;
  }
}

// The line of the batch's output about `source`; empty when there is none.
std::string LineAbout(const std::string& output, const std::string& source) {
  const auto at = output.find(source + " -> ");
  return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

// Under a file size limit (ulimit -f) a write past it fails that file with its reason, as a
// full disk does; the program goes on to the next file and cleans up after the failed one.
TEST_F(CommandLineFaults, AFileSizeLimitFailsTheFileThatPassesItAndTheBatchGoesOn) {
  // Noise, which no encoder makes small: 7 MB of PCM, far more than the limit in every format.
  const auto large = dir.File("large.wav");
  const auto made = test::RunProcess({"sox", "-V1", "-n", "-r", "44100", "-c", "2", "-b", "16", large, "synth", "40",
                                      "whitenoise", "vol", "0.5"});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const auto small = Tone("small.wav", 1);  // 176 KB of PCM, less in every other format
  constexpr int kLimitBytes = 200 * 1024;
  for (const std::string& format : test::kEveryFormat) {
    const auto out = Folder("limited-" + format);
    auto command = Command({"-f", format, "-j", "1", "-o", out, large, small});
    command.insert(command.begin(), {"prlimit", "--fsize=" + std::to_string(kLimitBytes), "--"});
    test::BackgroundProcess process(command);
    const auto ended = process.Wait(kTimeBound);
    ASSERT_TRUE(ended) << format << ": no end within the bound";
    const auto& r = *ended;
    EXPECT_EQ(r.exitCode, 1) << format << ": " << r.output << r.errors;
    // The failed output is kept only when it decodes to its end; otherwise it is removed, and
    // the line says so.
    const auto failedOutput = out + "/large." + format;
    const bool kept = fs::exists(failedOutput);
    std::string why;
    if (kept) {
      EXPECT_TRUE(test::OutputIsValid(failedOutput, &why)) << format << ": " << why;
    } else {
      EXPECT_TRUE(Contains(r.output, large + ": Converting failed: ")) << format << ": " << r.output;
      EXPECT_TRUE(Contains(r.output, "; the part written was removed, since ")) << format << ": " << r.output;
    }
    EXPECT_TRUE(Contains(kept ? LineAbout(r.output, large) : r.output, "File too large")) << format << ": " << r.output;
    EXPECT_TRUE(Contains(LineAbout(r.output, small), "Converting complete!")) << format << ": " << r.output;
    EXPECT_TRUE(Contains(r.output, "Completed:1, Failed:1.")) << format << ": " << r.output;
    EXPECT_TRUE(test::OutputIsValid(out + "/small." + format, &why)) << format << ": " << why;
    for (const auto& entry : fs::directory_iterator(out))
      EXPECT_FALSE(Contains(entry.path().filename().string(), ".quorvane-")) << format << ": " << entry.path();
  }
}

// An output's tags are those of the file whose audio it holds: the source is held open for
// its run, and its audio and then its tags are read from that one file, so a source renamed
// over or deleted meanwhile changes nothing. With too few descriptors to read them, the file says its tags could not be
// read: an untagged output never passes for a complete copy.
TEST_F(CommandLineFaults, TagsComeFromTheFileWhoseAudioIsConverted) {
  const auto tagged = [&](const std::string& name, const std::string& title, int seconds) {
    const auto tone = Tone(name + ".wav", seconds);
    const auto mp3 = dir.File(name);
    const auto r = test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", tone, "-metadata", "title=" + title,
                                     "-c:a", "libmp3lame", mp3});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    fs::remove(tone);
    return mp3;
  };
  const auto titleOf = [](const std::string& path) {
    auto title = test::RunProcess({"ffprobe", "-v", "error", "-show_entries", "format_tags=title", "-of",
                                   "default=nw=1:nk=1", path})
                     .output;
    while (!title.empty() && title.back() == '\n') title.pop_back();
    return title;
  };
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "renamed over");
    const auto source = tagged("source.mp3", "Original", 60);
    const auto impostor = tagged("impostor.mp3", "Impostor", 1);
    const auto out = Folder(deleted ? "out-deleted" : "out-renamed");
    test::BackgroundProcess batch(Command({"-f", "flac", "-o", out, source}));
    // Audio written means the source is open for the run: the change comes after that.
    const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
    const auto writing = [&] {
      for (const auto& entry : fs::directory_iterator(out)) {
        // A name listed may be gone by now (the folder's case probe): it is no output.
        std::error_code gone;
        const auto bytes = entry.file_size(gone);
        if (!gone && bytes > 0) return true;
      }
      return false;
    };
    while (!writing() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    batch.Signal(SIGSTOP);
    if (deleted)
      fs::remove(source);
    else
      fs::rename(impostor, source);
    batch.Signal(SIGCONT);
    const auto r = batch.Wait(kTimeBound).value_or(test::ProcessResult{});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
    EXPECT_EQ(titleOf(out + "/source.flac"), "Original");
    fs::remove(source);
    fs::remove(impostor);
  }

  std::vector<std::string> sources;
  for (int i = 0; i < 4; ++i) sources.push_back(tagged("few-" + std::to_string(i) + ".mp3", "Title", 1));
  for (const int descriptors : {12, 14, 16, 20}) {
    SCOPED_TRACE(descriptors);
    const auto out = Folder("few-descriptors-" + std::to_string(descriptors));
    auto command = Command({"-f", "mp3", "-j", "2", "-o", out});
    command.insert(command.end(), sources.begin(), sources.end());
    command.insert(command.begin(), {"prlimit", "--nofile=" + std::to_string(descriptors), "--"});
    const auto r = test::BackgroundProcess(command).Wait(kTimeBound).value_or(test::ProcessResult{});
    for (int i = 0; i < 4; ++i) {
      const auto output = out + "/few-" + std::to_string(i) + ".mp3";
      if (!fs::exists(output)) continue;
      if (titleOf(output) != "Title") {
        EXPECT_TRUE(Contains(r.output, "its tags could not be read")) << output << "\n" << r.output << r.errors;
      }
    }
  }
}

TEST_F(CommandLineFaults, AReadOnlyDestinationFailsEveryFileWithoutOutput) {
  const auto out = Folder("read-only");
  const auto besideSource = Folder("read-only-sources");
  fs::copy_file(MediaPath("tone.mp3"), besideSource + "/tone.mp3");
  auto mountOut = test::ScopedMount::ReadOnly(out);
  auto mountSources = test::ScopedMount::ReadOnly(besideSource);
  if (!mountOut.Mounted() || !mountSources.Mounted()) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere and this machine allows no read-only mount: "
                                     << mountOut.Why();
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::remove);
    fs::permissions(besideSource, fs::perms::owner_write, fs::perm_options::remove);
  }
  for (const std::string& format : test::kEveryFormat) {
    auto r = Convert({"-f", format, "-o", out, MediaPath("tone.mp3"), MediaPath("clip.rm")});
    EXPECT_EQ(r.exitCode, 1) << format;
    EXPECT_TRUE(Contains(r.output, "Completed:0, Failed:2.")) << format << ": " << r.output;
    EXPECT_TRUE(Contains(r.output, "tone.mp3: Converting failed: cannot create a file in the folder")) << r.errors;
    if (mountOut.Mounted()) {
      EXPECT_TRUE(Contains(r.output, "Read-only file system")) << r.output;
    }
    r = Convert({"-f", format, besideSource + "/tone.mp3"});
    EXPECT_TRUE(Contains(r.output, "Completed:0, Failed:1.")) << format << ": " << r.output;
  }
  EXPECT_TRUE(fs::is_empty(out));
  EXPECT_EQ(std::distance(fs::directory_iterator(besideSource), fs::directory_iterator()), 1);
  if (!mountOut.Mounted()) {
    fs::permissions(out, fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(besideSource, fs::perms::owner_write, fs::perm_options::add);
  }
}

// While the first file of a one-at-a-time batch converts, the later sources are deleted,
// truncated or overwritten: each fails or converts what is left, the rest of the batch goes on.
TEST_F(CommandLineFaults, SourcesDeletedOrTruncatedDuringTheBatch) {
  const auto sources = Folder("sources");
  const auto out = Folder("out");
  const auto first = Tone("sources/first.wav", 120);
  const std::string deleted = sources + "/deleted.mp3";
  const std::string truncated = sources + "/truncated.wav";
  const std::string overwritten = sources + "/overwritten.wma";
  const std::string intact = sources + "/intact.rm";
  fs::copy_file(MediaPath("tone.mp3"), deleted);
  fs::copy_file(MediaPath("sixty_seconds.wav"), truncated);
  fs::copy_file(MediaPath("tone.wma"), overwritten);
  fs::copy_file(MediaPath("clip.rm"), intact);

  test::BackgroundProcess batch(
      Command({"-f", "mp3", "-j", "1", "-o", out, first, deleted, truncated, overwritten, intact}));
  const auto firstOutput = out + "/first.mp3";
  const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
  // The first output is written under a hidden name until it is complete.
  while (fs::is_empty(out) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  // Held still while the sources change, so the change lands before their turn.
  batch.Signal(SIGSTOP);
  ASSERT_FALSE(fs::exists(firstOutput)) << "the first file ended before the sources could change";
  fs::remove(deleted);
  fs::resize_file(truncated, 44 + 1000);
  test::WriteFileBytes(overwritten, std::vector<std::uint8_t>(fs::file_size(overwritten), 0));
  batch.Signal(SIGCONT);
  const auto r = batch.Wait(kTimeBound);
  ASSERT_TRUE(r) << "no end within the bound";

  EXPECT_EQ(r->exitCode, 1);
  EXPECT_TRUE(Contains(r->output, first + " -> " + firstOutput + ": Converting complete!")) << r->output;
  // No line names an output that was never written.
  EXPECT_FALSE(Contains(r->output, deleted + " -> ")) << r->output;
  EXPECT_TRUE(Contains(r->output, "deleted.mp3: Converting failed: it cannot be opened: No such file or directory")) << r->errors;
  EXPECT_TRUE(Contains(r->output, overwritten + ": Converting failed: ")) << r->output;
  EXPECT_FALSE(fs::exists(out + "/overwritten.mp3")) << "nothing was decoded, so nothing is kept";
  EXPECT_TRUE(Contains(r->output, intact + " -> " + out + "/intact.mp3: Converting complete!")) << r->output;
  // What is left of the truncated WAV is converted: 500 samples of 60 seconds.
  EXPECT_TRUE(Contains(r->output, truncated + " -> " + out + "/truncated.mp3: Converting complete!")) << r->output;
  ExpectOnlyValidOutputs(out, "after the sources changed");
}

// Ctrl+C at a random moment, thirty times, in a one-at-a-time batch with one file long enough
// to be stopped while it converts: the program always ends, finished and stopped files are
// valid, nothing half-made is left, and files not yet begun get no output.
TEST_F(CommandLineFaults, InterruptAtRandomMomentsEndsWithValidOutputs) {
  Folder("sources");
  const std::vector<std::string> batch = {MediaPath("tone.mp3"), MediaPath("clip.wmv"),
                                          Tone("sources/long.wav", 60), MediaPath("pcm16.wav")};
  const char* const formats[] = {"mp3", "wma", "wav"};
  std::map<std::string, std::uintmax_t> wholeLongOutput;
  std::chrono::microseconds slowest{0};
  for (const char* format : formats) {
    const auto out = Folder(std::string("whole-") + format);
    const auto start = std::chrono::steady_clock::now();
    auto arguments = std::vector<std::string>{"-f", format, "-j", "1", "-o", out};
    arguments.insert(arguments.end(), batch.begin(), batch.end());
    ASSERT_EQ(Convert(arguments).exitCode, 0);
    slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - start));
    wholeLongOutput[format] = fs::file_size(out + "/long." + format);
  }

  std::mt19937 random(7031);
  constexpr int kRuns = 30;
  int filesLeftOut = 0;
  int stoppedWithin = 0;
  for (int run = 0; run < kRuns; ++run) {
    const std::string format = formats[run % 3];
    const auto out = Folder("run" + std::to_string(run));
    auto arguments = std::vector<std::string>{"-f", format, "-j", "1", "-o", out};
    arguments.insert(arguments.end(), batch.begin(), batch.end());
    const auto delay = std::chrono::microseconds(random() % static_cast<std::uint32_t>(slowest.count() + 1));
    const std::string what =
        "run " + std::to_string(run) + ", " + format + ", interrupted after " + std::to_string(delay.count()) + " us";
    test::BackgroundProcess process(Command(arguments));
    std::this_thread::sleep_for(delay);
    process.Signal(SIGINT);
    const auto r = process.Wait(kTimeBound);
    ASSERT_TRUE(r) << what << ": no end within the bound";
    // An interrupt before the program is ready ends it at once, before any output.
    if (r->exitCode == -1) {
      EXPECT_TRUE(fs::is_empty(out)) << what;
      continue;
    }
    EXPECT_TRUE(Contains(r->output, "Conversion finished: Completed:")) << what;
    const auto finishedFiles = FinishedFiles(r->output);
    // An interrupt that lands after the summary changes nothing.
    if (r->exitCode == 0) {
      EXPECT_EQ(finishedFiles, batch.size()) << what;
      EXPECT_FALSE(Contains(r->output, "Stopped:")) << what;
    } else {
      EXPECT_EQ(r->exitCode, 130) << what << ": " << r->errors;
      EXPECT_EQ(LeftOut(r->output), std::optional<std::size_t>(batch.size() - finishedFiles)) << what << r->output;
    }
    if (finishedFiles < batch.size()) ++filesLeftOut;
    const auto longOutput = out + "/long." + format;
    if (fs::exists(longOutput) && fs::file_size(longOutput) < wholeLongOutput[format]) ++stoppedWithin;
    ExpectOnlyValidOutputs(out, what);
    fs::remove_all(out);
  }
  std::printf("%d interrupted batches: %d left files out, %d stopped the long file within\n", kRuns, filesLeftOut,
              stoppedWithin);
  EXPECT_GT(filesLeftOut, 0) << "the interrupts never landed inside a batch";
}

bool AnOutputHoldsBytes(const std::string& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code sizeError;
    const auto bytes = fs::file_size(entry->path(), sizeError);
    if (!sizeError && bytes > 0) return true;
  }
  return false;
}

// SIGINT (Ctrl+C) and SIGTERM (what a session's end or a service manager sends) while the
// first of three files converts: the running file ends as a shorter, valid output, the other
// two are left out and counted, and the exit status tells which signal stopped the batch.
TEST_F(CommandLineFaults, ASignalMidBatchStopsWithItsExitStatusAndCountsTheFilesLeftOut) {
  const auto longSource = Tone("long.wav", 300);
  const struct {
    int signal;
    int exitCode;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    const std::string what = strsignal(c.signal);
    const auto out = Folder("out " + what);
    test::BackgroundProcess process(
        Command({"-f", "mp3", "-j", "1", "-o", out, longSource, MediaPath("tone.mp3"), MediaPath("pcm16.wav")}));
    // Signalled once the long file's output holds audio: the plan makes every output's file,
    // empty, before the first file is taken, and a stop then leaves all three out.
    const auto bound = std::chrono::steady_clock::now() + kTimeBound;
    while (!AnOutputHoldsBytes(out) && std::chrono::steady_clock::now() < bound) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(AnOutputHoldsBytes(out)) << what;
    process.Signal(c.signal);
    const auto r = process.Wait(kTimeBound);
    ASSERT_TRUE(r) << what << ": no end within the bound";
    EXPECT_EQ(r->exitCode, c.exitCode) << what << ": " << r->errors;
    // The cut-short file is stopped, not completed.
    EXPECT_TRUE(Contains(r->output, "Conversion finished: Completed:0, Failed:0.\n")) << what << ": " << r->output;
    EXPECT_TRUE(Contains(r->output, "Stopped: 1, skipped: 0, left out: 2, with warnings: 0.\n")) << what << r->output;
    EXPECT_TRUE(Contains(r->output, longSource + " -> " + out + "/long.mp3: Stopped at ")) << what << r->output;
    EXPECT_TRUE(Contains(r->output, "; the part converted is kept\n")) << what << r->output;
    EXPECT_EQ(LeftOut(r->output), std::optional<std::size_t>(2)) << what << ": " << r->output;
    EXPECT_FALSE(fs::exists(out + "/tone.mp3")) << what;
    ExpectOnlyValidOutputs(out, what);
  }
}

TEST_F(CommandLineFaults, ASettingsFileHoldingGarbageGivesTheDefaults) {
  std::mt19937 random(99);
  std::vector<std::uint8_t> noise(64 * 1024);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  const auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
      {"random bytes", noise},
      {"zero bytes", std::vector<std::uint8_t>(4096, 0)},
      {"one endless line", std::vector<std::uint8_t>(1 << 20, 'M')},
      {"sections without keys", text("[MP3\n[General\n]]]\n[=]\n===\n")},
      {"keys without sections", text("CBR=13\nOutputFormat=0\nMode=3\n")},
      {"UTF-16 text", {0xFF, 0xFE, '[', 0, 'M', 0, 'P', 0, '3', 0, ']', 0, '\n', 0, 'C', 0, '=', 0, '1', 0}},
      {"NUL inside names", text(std::string("[MP3\0]\nCBR\0=13\n", 15))},
  };
  for (const auto& [name, bytes] : files) {
    test::WriteFileBytes(config, bytes);
    const auto out = Folder(test::TestName(name));
    const auto r = Convert({"-o", out, MediaPath("tone.wma")});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.errors;
    const auto probe = test::RunProcess({"ffprobe", "-v", "error", "-show_entries",
                                         "stream=codec_name,sample_rate,channels,bit_rate", "-of",
                                         "compact=nk=0:p=0", out + "/tone.mp3"});
    EXPECT_EQ(probe.output, "codec_name=mp3|sample_rate=44100|channels=2|bit_rate=128000\n") << name;
  }
}

// Values no settings window writes, in every key the conversions read: each still converts.
TEST_F(CommandLineFaults, SettingsOutOfEveryRangeStillConvert) {
  const std::string values[] = {"-2147483648", "2147483647", "-1", "255", "-128", "99999999999999999999", "0x7f"};
  for (const char* format : {"0", "1", "2", "3", "4", "5", "6"}) {
    for (const auto& value : values) {
      std::string text = "[General]\nOutputFormat=" + std::string(format) + "\n[WMA]\nSYSTEMPROFILE=" + value +
                         "\nCBR=" + value + "\n[OGG]\nVBRMIN=" + value + "\nVBRMAX=" + value + "\nMODE=" + value +
                         "\nQUALITY=" + value + "\n[FLAC]\nLEVEL=" + value + "\n[OPUS]\nBITRATE=" + value +
                         "\n[M4A]\nBITRATE=" + value + "\n[MP3]\n";
      for (const char* key : {"CBR", "CBR_VBR", "Mode", "Forced", "Quality", "SampleRate", "VBRMax", "VBRMin",
                              "VBRQuality", "BitCopyRight", "BitCRC", "BitOriginal", "BitPrivate"})
        text += std::string(key) + "=" + value + "\n";
      test::WriteFileBytes(config, std::vector<std::uint8_t>(text.begin(), text.end()));
      const auto out = Folder(std::string("format") + format + "_" + test::TestName(value));
      const auto r = Convert({"-o", out, MediaPath("tone.mp3")});
      EXPECT_EQ(r.exitCode, 0) << "format " << format << ", every value " << value << ": " << r.errors;
      ExpectOnlyValidOutputs(out, std::string("format ") + format + ", every value " + value);
    }
  }
}

// Names a shell or a careless parser would break on, in files and folders, beside the source
// and into an output folder of the same kind.
TEST_F(CommandLineFaults, OddNamesConvert) {
  // Each with the form it is printed in: controls escaped, every other byte as it is.
  const std::pair<std::string, std::string> names[] = {
      {"with spaces  in it", "with spaces  in it"},
      {"single ' and double \" quotes", "single ' and double \" quotes"},
      {"-leading dash", "-leading dash"},
      {"--help", "--help"},
      {"non-UTF-8 \xff\xfe\x80 bytes", "non-UTF-8 \xff\xfe\\x80 bytes"},
      {"emoji \xF0\x9F\x8E\xB5\xF0\x9F\x98\x80", "emoji \xF0\x9F\x8E\xB5\xF0\x9F\x98\x80"},
      {"$(touch injected) `touch injected` ; | & *", "$(touch injected) `touch injected` ; | & *"},
      {"back\\slash and new\nline", "back\\slash and new\\x0aline"},
  };
  for (const auto& [name, printed] : names) {
    const auto folder = Folder("in " + name);
    const auto source = folder + "/" + name + ".mp3";
    fs::copy_file(MediaPath("tone.mp3"), source);
    auto r = Convert({"-f", "wav", source});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.errors;
    const auto printedFolder = dir.File("in " + printed);
    EXPECT_TRUE(Contains(r.output, printedFolder + "/" + printed + ".mp3 -> " + printedFolder + "/" + printed +
                                       ".wav: Converting complete!"))
        << name << ": " << r.output;
    EXPECT_EQ(test::ReadAudioFacts(folder + "/" + name + ".wav").sampleRate, 44100) << name;

    const auto out = Folder("out " + name);
    r = Convert({"-f", "mp3", "-o", out, source});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.errors;
    EXPECT_TRUE(test::Mp3FramesAreWhole(out + "/" + name + ".mp3")) << name;
  }
  EXPECT_FALSE(fs::exists(dir.File("injected")));
  EXPECT_FALSE(fs::exists("injected"));
}

// Names that would act on a terminal: every control prints as a visible escape of its bytes
// in the per-file lines, the error lines and the skipped lines, and no control byte of a
// name reaches the output. Characters that are not controls keep their bytes.
TEST_F(CommandLineFaults, ControlCharactersInNamesPrintEscaped) {
  const std::pair<std::string, std::string> names[] = {
      {"clear \x1b[2J screen", "clear \\x1b[2J screen"},
      {"new\nline", "new\\x0aline"},
      {"bell\a tab\t cr\r del\x7f", "bell\\x07 tab\\x09 cr\\x0d del\\x7f"},
      {"C1 CSI \xc2\x9b" "2J", "C1 CSI \\xc2\\x9b" "2J"},
      {"8-bit CSI \x9b" "2J", "8-bit CSI \\x9b" "2J"},
      {"overlong \xc0\x9b", "overlong \xc0\\x9b"},
      {"reversed \xe2\x80\xae" "3pm.exe", "reversed \\xe2\\x80\\xae" "3pm.exe"},
      {"isolate \xe2\x81\xa6 and separator \xe2\x80\xa8", "isolate \\xe2\\x81\\xa6 and separator \\xe2\\x80\\xa8"},
      {"kept caf\xc3\xa9 \xf0\x9f\x8e\xb5 \xc2\xa0 caf\xe9 \xff", "kept caf\xc3\xa9 \xf0\x9f\x8e\xb5 \xc2\xa0 caf\xe9 \xff"},
  };
  const auto in = Folder("in");
  const auto out = Folder("out");
  std::vector<std::string> arguments{"-f", "wav", "-j", "1", "-o", out};
  for (const auto& [name, printed] : names) {
    fs::copy_file(MediaPath("tone.mp3"), in + "/" + name + ".mp3");
    arguments.push_back(in + "/" + name + ".mp3");
  }
  const std::string broken = "broken \x1b]0;title\x07";
  test::WriteFileBytes(in + "/" + broken + ".mp3", {'n', 'o', 't', ' ', 'm', 'p', '3'});
  arguments.push_back(in + "/" + broken + ".mp3");

  auto r = Convert(arguments);
  EXPECT_EQ(r.exitCode, 1) << r.errors;
  for (const auto& [name, printed] : names) {
    EXPECT_TRUE(Contains(r.output, in + "/" + printed + ".mp3 -> " + out + "/" + printed + ".wav: Converting complete!\n"))
        << printed << "\n" << r.output;
    EXPECT_TRUE(fs::exists(out + "/" + name + ".wav")) << printed << ": the output keeps the name's bytes";
  }
  const std::string printedBroken = "broken \\x1b]0;title\\x07";
  EXPECT_TRUE(Contains(r.output, in + "/" + printedBroken + ".mp3: Converting failed: ")) << r.errors;
  EXPECT_FALSE(Contains(r.output, in + "/" + printedBroken + ".mp3 -> ")) << "no output was kept: " << r.output;
  for (const char control : {'\x1b', '\x07', '\r', '\x7f', '\x9b'}) {
    EXPECT_FALSE(Contains(r.output, std::string(1, control))) << int(control);
    EXPECT_FALSE(Contains(r.errors, std::string(1, control))) << int(control);
  }

  arguments.insert(arguments.begin(), {"--on-exists", "skip"});
  r = Convert(arguments);
  for (const auto& [name, printed] : names)
    EXPECT_TRUE(Contains(r.output, in + "/" + printed + ".mp3: skipped: " + out + "/" + printed + ".wav exists\n"))
        << printed;
  EXPECT_FALSE(Contains(r.output, "\x1b"));
}

// The command line's own complaints quote what was typed: a value holding controls is shown
// escaped, in the usage errors of every option that checks its value and in the settings
// file's warning.
TEST_F(CommandLineFaults, UsageErrorsShowTheValuesEscaped) {
  const std::string hostile = "\x1b]0;title\x07\xe2\x80\xae";
  const std::string shown = "\\x1b]0;title\\x07\\xe2\\x80\\xae";
  const auto source = Folder("in") + "/tone.mp3";
  fs::copy_file(MediaPath("tone.mp3"), source);
  const std::vector<std::string> options[] = {
      {"-o", Folder("in") + "/" + hostile}, {"--config", hostile}, {"-f", hostile}, {"--on-exists", hostile},
      {"--start", hostile}, {"--name", "{" + hostile + "}"}};
  for (const auto& option : options) {
    auto arguments = option;
    arguments.push_back(source);
    const auto r = Convert(arguments);
    EXPECT_EQ(r.exitCode, 2) << option[0];
    EXPECT_TRUE(Contains(r.errors, shown)) << option[0] << ": " << r.errors;
    for (const char* raw : {"\x1b", "\x07", "\xe2\x80\xae"}) EXPECT_FALSE(Contains(r.errors, raw)) << option[0];
  }
  const auto hostileConfig = Folder("in") + "/" + hostile + ".ini";
  test::WriteFileBytes(hostileConfig, {0xff, 0xfe});
  const auto r = Convert({"--config", hostileConfig, "-f", "wav", "-o", Folder("out"), source});
  EXPECT_FALSE(Contains(r.errors, "\x1b")) << r.errors;
}

// Runs a program with its standard error on a pseudo-terminal, as on a user's terminal, and
// returns what reached the terminal once the program ended.
std::string ErrorsOnATerminal(const std::vector<std::string>& arguments) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  const int errors = open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors, 2);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(errors);
  std::string text;
  // Reading ends with an error once the program's end closed the terminal's other side.
  char chunk[4096];
  for (ssize_t n; spawned && (n = read(terminal, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(n));
  if (spawned) waitpid(pid, nullptr, 0);
  close(terminal);
  EXPECT_TRUE(spawned);
  return text;
}

// On a terminal the progress view shows the running file's name: escaped like every other line.
TEST_F(CommandLineFaults, TheProgressViewShowsTheNameEscapedOnATerminal) {
  const auto in = Folder("in");
  const std::string source = in + "/clear \x1b[2J screen\n.mp3";
  fs::copy_file(MediaPath("tone.mp3"), source);
  const auto shown = ErrorsOnATerminal(Command({"-f", "wav", "-o", Folder("out"), source}));
  EXPECT_TRUE(Contains(shown, "clear \\x1b[2J screen\\x0a.mp3")) << shown;
  EXPECT_FALSE(Contains(shown, "\x1b[2J")) << shown;
}

TEST_F(CommandLineFaults, ALeadingDashNameConvertsAfterTheEndOfOptions) {
  const auto folder = Folder("dash");
  fs::copy_file(MediaPath("tone.mp3"), folder + "/-v.mp3");
  test::BackgroundProcess process(Command({"-f", "wav", "--", "-v.mp3"}), folder);
  const auto r = process.Wait(kTimeBound);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->exitCode, 0) << r->errors;
  EXPECT_TRUE(fs::exists(folder + "/-v.wav"));
}

TEST_F(CommandLineFaults, PathsOverAThousandCharactersConvert) {
  fs::path deep = dir.path();
  while (deep.string().size() < 1500) deep /= std::string(200, 'd') + "\xC3\xA9";
  fs::create_directories(deep);
  const std::string source = (deep / (std::string(180, 'n') + ".wma")).string();
  fs::copy_file(MediaPath("tone.wma"), source);
  ASSERT_GT(source.size(), 1024u);
  for (const std::string& format : test::kEveryFormat) {
    const auto r = Convert({"-f", format, "--on-exists", "overwrite", source});
    EXPECT_EQ(r.exitCode, 0) << format << ": " << r.errors;
    const auto output = (deep / (std::string(180, 'n') + "." + format)).string();
    std::string why;
    EXPECT_TRUE(test::OutputIsValid(output, &why)) << format << ": " << why;
  }
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// Every line a --json run puts on standard output is a record; what else it says (a picture
// left out under -v, a WMA profile that does not exist) goes to standard error, escaped.
TEST_F(CommandLineFaults, WithJsonTheStandardOutputHoldsRecordsAlone) {
  const auto source = dir.File("pictured.mp3");
  ASSERT_EQ(test::RunProcess({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=d=1", "-ac", "2", source}).exitCode, 0);
  const auto tagged = test::RunProcess({"/usr/bin/python3", "-c", R"(
import sys
from mutagen.id3 import ID3, APIC
tags = ID3(sys.argv[1])
tags.add(APIC(encoding=3, mime="image/tiff", type=3, desc="\x1b]0;title\x07", data=b"II*\0" + bytes(64)))
tags.save()
)", source});
  ASSERT_EQ(tagged.exitCode, 0) << tagged.errors;
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    const char* said;  // on standard error
  } cases[] = {
      {"a picture left out under -v", {"-v", "-f", "m4a", source}, "left out: an MP4 cover is a JPEG, PNG, BMP or GIF"},
      {"a WMA profile that does not exist", {"-f", "wma", "--profile", "99", source}, "Invalid profile: 99"},
  };
  for (const auto& c : cases) {
    auto arguments = std::vector<std::string>{"--json", "--on-exists", "overwrite"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const auto r = Convert(arguments);
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);)
      EXPECT_EQ(line.rfind("{\"type\":", 0), 0u) << c.name << ": " << line;
    EXPECT_TRUE(Contains(r.errors, c.said)) << c.name << ": " << r.errors;
    EXPECT_FALSE(Contains(r.errors, "\x1b")) << c.name << ": the description's escape is printed escaped";
  }
}

}  // namespace
}  // namespace quorvane
