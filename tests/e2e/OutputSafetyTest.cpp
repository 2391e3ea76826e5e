/*
 * Runs the converter as a real program and judges it by its exit code, its log and the files it
 * leaves behind. Tests that need just the end result call Convert; those that send a signal,
 * remove a folder or let two programs race start a BackgroundProcess and Wait for it within a time
 * bound. TemporariesIn has two uses: polled during a run it tells that writing has begun, and
 * after a run it has to be empty. Sources are mostly given different lengths, so DecodedSeconds
 * can tell which of them an output was made from.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "CommandLineTest.h"
#include "support/BackgroundProcess.h"
#include "support/OutputChecks.h"
#include "support/ScopedMount.h"
#include "support/TestMedia.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::Contains;
using test::kTimeBound;
using test::MediaPath;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Both ends of the name must match: ".quorvane-7.part" is a temporary, "song.mp3.part" is not.
// Searching backwards from position 0 tests the start of the name alone.
bool IsTemporary(const std::string& name) {
  return name.rfind(".quorvane-", 0) == 0 && name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0;
}

// Looks at the folder itself, not at its subfolders, and throws if the folder doesn't exist, so
// callers keep it in place until this returns.
std::vector<std::string> TemporariesIn(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (IsTemporary(entry.path().filename().string())) found.push_back(entry.path().filename().string());
  }
  return found;
}

// Seconds of audio an independent decoder finds in a file.
double DecodedSeconds(const std::string& path) {
  // The figure is the duration ffprobe reports for the whole container, printed as a bare number
  // that std::stod can read.
  const auto r = test::RunProcess({"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                   "default=nk=1:nw=1", path});
  // A file that can't be probed gives -1, which lies outside the tolerance of every EXPECT_NEAR on
  // a real length.
  return r.exitCode == 0 && !r.output.empty() ? std::stod(r.output) : -1;
}

using OutputSafety = test::CommandLineTest;

// Without "-o" the outputs land beside the source: the first stream as song.mp3, the second as
// song(2).mp3. Just the second name is occupied beforehand, so each case shows how the rule for
// existing files treats a later stream.
TEST_F(OutputSafety, LaterStreamsFollowTheExistingFileRuleAndEveryOutputIsNamed) {
  const std::string out = Folder("out");
  const std::string source = out + "/song.avi";
  fs::copy_file(MediaPath("two_audio.avi"), source);
  const std::string second = out + "/song(2).mp3";
  const std::string outside = dir.File("outside.txt");
  test::WriteFileBytes(outside, Bytes("outside"));

  struct Case {
    std::string name;
    // Called after the folder is emptied, since a file or link made earlier would be removed
    // again. The lambdas refer to the local paths, which outlive the table.
    std::function<void()> existing;  // what sits under the second stream's name
    std::string onExists;
    std::string secondWrittenAs;
    bool link;
  };
  const std::vector<Case> cases = {
      {"a file, renamed", [&] { test::WriteFileBytes(second, Bytes("keep")); }, "rename", "song(2)_001.mp3", false},
      {"a link out of the folder, renamed", [&] { fs::create_symlink(outside, second); }, "rename",
       "song(2)_001.mp3", true},
      {"a link out of the folder, overwritten", [&] { fs::create_symlink(outside, second); }, "overwrite",
       "song(2).mp3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves the source alone in the folder, so no case sees the outputs of the one before.
    // Removing a symbolic link deletes the link and not its target, so outside.txt lasts through
    // all cases.
    for (const auto& entry : fs::directory_iterator(out)) {
      if (entry.path() != source) fs::remove(entry.path());
    }
    c.existing();
    const auto r = Convert({"-f", "mp3", "--on-exists", c.onExists, source});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The line break right after the exclamation mark is part of the check: no remark may follow
    // the message here.
    EXPECT_TRUE(Contains(r.output, source + " -> " + out + "/song.mp3: Converting complete!\n")) << r.output;
    EXPECT_TRUE(Contains(r.output, source + " -> " + out + "/" + c.secondWrittenAs + ": Converting complete!\n"))
        << r.output;
    EXPECT_TRUE(test::OutputIsValid(out + "/" + c.secondWrittenAs));
    // For the overwritten link, a valid song(2).mp3 together with an unchanged outside.txt means
    // that the link itself was replaced, not the file it pointed to.
    EXPECT_EQ(test::ReadFileBytes(outside), Bytes("outside")) << "nothing is written through a link";
    if (c.onExists == "rename" && c.link) {
      EXPECT_TRUE(fs::is_symlink(second)) << "the link stays a link";
    }
    if (c.onExists == "rename" && !c.link) {
      EXPECT_EQ(test::ReadFileBytes(second), Bytes("keep"));
    }
    EXPECT_TRUE(TemporariesIn(out).empty());
  }
}

TEST_F(OutputSafety, AnotherSourcesOutputOfTheSameNameIsNeverReplaced) {
  const std::string out = Folder("out");
  fs::copy_file(MediaPath("two_audio.avi"), out + "/song.avi");
  // Seven seconds marks this source: its natural output name, song(2).mp3, is also the one the
  // second stream of the avi wants.
  const std::string other = Tone("out/song(2).wav", 7);
  const auto r = Convert({"-j", "2", "-f", "mp3", out + "/song.avi", other});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The avi's second stream takes "song(2).mp3" first (command-line order), so the WAV gets the next name.
  EXPECT_NEAR(DecodedSeconds(out + "/song(2)_001.mp3"), 7.0, 0.1);
  // The stream from the avi is shorter than five seconds, so the seven-second WAV under this name
  // would fail here, whichever of the two jobs finished first.
  EXPECT_LT(DecodedSeconds(out + "/song(2).mp3"), 5.0);
  EXPECT_TRUE(Contains(r.output, other + " -> " + out + "/song(2)_001.mp3: Converting complete!\n")) << r.output;
}

TEST_F(OutputSafety, TwoNamesOfOneFileInOneBatchGiveTwoOutputs) {
  const std::string folder = Folder("d");
  fs::copy_file(MediaPath("pcm16.wav"), folder + "/x.wav");
  fs::copy_file(MediaPath("tone.mp3"), folder + "/x.mp3");
  fs::create_symlink(folder, dir.File("link"));
  // Both sources want x.wma. The "/./" makes the two folders differ as text, so comparing the
  // paths as plain strings would miss the clash.
  const auto r = Convert({"-j", "2", "-f", "wma", folder + "/x.wav", folder + "/./x.mp3"});
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(test::OutputIsValid(folder + "/x.wma"));
  EXPECT_TRUE(test::OutputIsValid(folder + "/x_001.wma"));
  // Through a link to the folder: still the same files.
  const auto again = Convert({"-f", "wav", "-o", folder, dir.File("link") + "/x.wav", folder + "/x.mp3"});
  ASSERT_EQ(again.exitCode, 0) << again.errors;
  // The folder already holds x.wav, which is itself one of the sources, so the first numbered name
  // has to be used.
  EXPECT_TRUE(fs::exists(folder + "/x_001.wav")) << again.output;
}

TEST_F(OutputSafety, TwoProgramsWritingOneNameNeverMixTheirOutputs) {
  const std::string out = Folder("out");
  const std::string first = Tone("e/a.wav", 20, 300);
  const std::string second = Tone("f/a.wav", 25, 500);
  // Which program gets a.mp3 depends on timing, so the race is run several times, each from an
  // empty folder.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    for (const auto& entry : fs::directory_iterator(out)) fs::remove(entry.path());
    // Both programs are started before either is waited for, so that their runs can overlap.
    test::BackgroundProcess one(Command({"-f", "mp3", "-o", out, first}));
    test::BackgroundProcess two(Command({"-f", "mp3", "-o", out, second}));
    const auto r1 = one.Wait(kTimeBound);
    const auto r2 = two.Wait(kTimeBound);
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(r1->exitCode, 0) << r1->errors;
    EXPECT_EQ(r2->exitCode, 0) << r2->errors;
    std::vector<double> lengths;
    for (const char* name : {"a.mp3", "a_001.mp3"}) {
      ASSERT_TRUE(fs::exists(out + "/" + name)) << r1->output << r2->output;
      EXPECT_TRUE(test::OutputIsValid(out + "/" + name));
      lengths.push_back(DecodedSeconds(out + "/" + name));
    }
    // Either program may win the plain name, so the lengths are sorted before comparing. A mixed
    // or cut output would match neither 20 nor 25 seconds.
    std::sort(lengths.begin(), lengths.end());
    EXPECT_NEAR(lengths[0], 20.0, 0.1);
    EXPECT_NEAR(lengths[1], 25.0, 0.1);
    // Each program names the file it really wrote.
    EXPECT_NE(Contains(r1->output, out + "/a.mp3:"), Contains(r2->output, out + "/a.mp3:"))
        << r1->output << r2->output;
  }
}

TEST_F(OutputSafety, ATagThatCannotBeWrittenFailsTheFileAndKeepsWhatItWouldReplace) {
  // A long title makes the tag larger than the room the file size limit leaves.
  const std::string source = dir.File("titled.mp3");
  // Sixty seconds at 128 kbit/s are about 960,000 bytes of audio, and the title adds 100,000. A
  // limit 50,000 below the file's size thus leaves room for audio of that bitrate, but not for the
  // title as well.
  const auto made = test::RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", Tone("tone.wav", 60),
                                      "-c:a", "libmp3lame", "-b:a", "128k", "-metadata", "title=" + std::string(100'000, 't'),
                                      source});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const auto before = test::ReadFileBytes(source);
  // Declared outside the block so that the result outlives the limit, which is gone before the
  // files are checked.
  test::ProcessResult r;
  {
    test::FileSizeLimit limit(before.size() - 50'000);
    // An MP3 converted to MP3 with no other folder given has its own source as the output to
    // replace, so a failure at the wrong moment would cost the user the source.
    r = Convert({"-f", "mp3", "--on-exists", "overwrite", source});
  }
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, "Converting failed: writing the tags")) << r.output;
  EXPECT_EQ(test::ReadFileBytes(source), before);
  EXPECT_TRUE(TemporariesIn(dir.path().string()).empty());
}

TEST_F(OutputSafety, StoppingAnOverwriteKeepsTheOldFileAndSaysSo) {
  // Two minutes of audio keep the program busy long enough for the signal to arrive in the middle
  // of the work.
  const std::string source = Tone("long.wav", 120);
  for (const std::string format : {"mp3", "ogg", "flac", "opus", "m4a"}) {
    const std::string existing = dir.File("long." + format);
    // Written once per format, not once per signal: the SIGTERM round relies on the SIGINT round
    // having kept the file.
    test::WriteFileBytes(existing, Bytes("the old file"));
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(format + " " + std::to_string(signal));
      test::BackgroundProcess process(Command({"-f", format, "--on-exists", "overwrite", source}));
      // Stopped while its output is being written, however busy the machine is.
      const auto deadline = std::chrono::steady_clock::now() + 20s;
      // The temporary appearing is the sign that writing has begun. The deadline keeps a run that
      // never makes one from hanging the test; the signal is then sent anyway and the checks below
      // decide.
      while (TemporariesIn(dir.path().string()).empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
      }
      process.Signal(signal);
      const auto r = process.Wait(kTimeBound);
      ASSERT_TRUE(r);
      EXPECT_NE(r->exitCode, 0);
      EXPECT_FALSE(Contains(r->output, "Converting complete!")) << r->output;
      EXPECT_TRUE(Contains(r->output, "the existing file was kept")) << r->errors;
      EXPECT_EQ(test::ReadFileBytes(existing), Bytes("the old file"));
      // Both signals can be caught, so the program is expected to remove its own temporary before
      // it ends, unlike after the SIGKILL used further down.
      EXPECT_TRUE(TemporariesIn(dir.path().string()).empty());
    }
  }
}

TEST_F(OutputSafety, ADestinationFolderRemovedDuringTheRunFailsTheFileWithItsReason) {
  const std::string source = Tone("long.wav", 120);
  const std::string out = Folder("out");
  test::BackgroundProcess process(Command({"-f", "mp3", "-o", out, source}));
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (TemporariesIn(out).empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
  // Waiting for the temporary first means the folder was usable when the run began, so the failure
  // must come from losing it midway.
  fs::remove_all(out);
  const auto r = process.Wait(kTimeBound);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->exitCode, 1) << r->output;
  EXPECT_TRUE(Contains(r->output, "Converting failed: ")) << r->output;
  EXPECT_TRUE(Contains(r->output, "No such file or directory")) << r->errors;
  // The program must not bring the folder back in order to finish.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(OutputSafety, OutputsThatCannotBeMadeSayWhyInEveryFormat) {
  const std::string source = Tone("in/a.wav", 1);
  const std::string readOnly = Folder("read-only");
  auto mount = test::ScopedMount::ReadOnly(readOnly);
  // With ".wav" the name has 254 bytes and with ".flac" exactly 255, so the plain names still fit,
  // while "_001.mp3" would make it 258.
  const std::string longStem(250, 'n');
  const std::string longSource = Tone("in/" + longStem + ".wav", 1);
  for (const std::string& format : test::kEveryFormat) {
    // Occupies the plain output name in each format, so the default rule has to number the output.
    // For wav the source itself already holds that name.
    if (format != "wav") test::WriteFileBytes(dir.File("in/" + longStem + "." + format), Bytes("x"));
  }
  test::WriteFileBytes(dir.File("in/" + longStem + ".wav"), test::ReadFileBytes(longSource));
  for (const std::string& format : test::kEveryFormat) {
    SCOPED_TRACE(format);
    // The read-only check runs just where the mount succeeded; the checks on long names need no
    // mount and run regardless.
    if (mount.Mounted()) {
      const auto r = Convert({"-f", format, "-o", readOnly, source});
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(Contains(r.output, "Read-only file system")) << r.errors;
    }
    // "name_001.ext" would pass the 255-byte limit: the stem is cut to make room for the number.
    auto r = Convert({"-f", format, longSource});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
    const std::string numbered = "_001." + format;
    // For mp3 the ending "_001.mp3" has 8 bytes, so 247 of the 250 letters remain and the name is
    // exactly 255 bytes long.
    EXPECT_TRUE(test::OutputIsValid(dir.File("in/" + longStem.substr(0, 255 - numbered.size()) + numbered)));
    // Left out for wav, where the name to overwrite would be the source's own.
    if (format != "wav") {
      r = Convert({"-f", format, "--on-exists", "overwrite", longSource});
      EXPECT_EQ(r.exitCode, 0) << r.errors;
      EXPECT_TRUE(test::OutputIsValid(dir.File("in/" + longStem + "." + format)));
    }
  }
}

TEST_F(OutputSafety, AKilledRunLeavesOnlyOldFilesOrWholeOutputsAndTheNextRunCleansUp) {
  // MP3 two files at a time, one encoder each; FLAC one file at a time on every core, in
  // segments of eight seconds, so several are in flight when the run is killed.
  struct Run {
    std::string format;
    std::string jobs;
    int firstSeconds;
    int rounds;
  };
  // The four sources of a run last one second more each: 4 to 7 seconds for MP3 and 20 to 23 for
  // FLAC, so even the shortest FLAC source spans three segments.
  const Run runs[] = {{"mp3", "2", 4, 50}, {"flac", "1", 20, 20}};
  const std::string out = Folder("out");
  const auto old = Bytes("an old file");
  // The fixed seed repeats the same delays on each run of the test, though where in the work a
  // kill lands still depends on the machine.
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> delayMs(0, 1000);
  std::vector<std::string> sources;
  for (const Run& run : runs) {
    // Refilled for each format, so after the loop it holds the FLAC sources, and the final
    // conversion uses the first of those.
    sources.clear();
    for (int i = 0; i < 4; ++i) {
      sources.push_back(
          Tone("in/" + run.format + "/s" + std::to_string(i) + ".wav", run.firstSeconds + i, 300 + 100 * i));
    }
    for (int round = 0; round < run.rounds; ++round) {
      SCOPED_TRACE(run.format + " round " + std::to_string(round));
      for (const auto& entry : fs::directory_iterator(out)) {
        // Temporaries from killed runs are left in place on purpose: clearing them is the
        // program's task, and doing it here would hide a failure to do so.
        if (!IsTemporary(entry.path().filename().string())) fs::remove(entry.path());
      }
      // Half of the outputs replace old files, half are new.
      test::WriteFileBytes(out + "/s0." + run.format, old);
      test::WriteFileBytes(out + "/s2." + run.format, old);
      std::vector<std::string> arguments{"-j", run.jobs, "-f", run.format, "-o", out, "--on-exists", "overwrite"};
      arguments.insert(arguments.end(), sources.begin(), sources.end());
      {
        test::BackgroundProcess process(Command(arguments));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        // SIGKILL can't be caught, so no cleanup code runs in the program. Waiting afterwards
        // makes sure it has ended before its files are read.
        process.Signal(SIGKILL);
        process.Wait(kTimeBound);
      }
      for (int i = 0; i < 4; ++i) {
        const std::string output = out + "/s" + std::to_string(i) + "." + run.format;
        if (!fs::exists(output)) continue;
        // The old bytes are a fine result, as the kill may come before the replacement. Anything
        // else must be a valid output with the full length of its own source.
        if (test::ReadFileBytes(output) == old) continue;
        std::string why;
        EXPECT_TRUE(test::OutputIsValid(output, &why)) << output << ": " << why;
        EXPECT_NEAR(DecodedSeconds(output), run.firstSeconds + i, 0.1) << output << " is whole";
      }
    }
  }
  // Any run that writes into the folder removes what killed runs left.
  const auto r = Convert({"-f", "wav", "-o", out, sources[0]});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(TemporariesIn(out).empty());
}

}  // namespace
}  // namespace quorvane

namespace quorvane {
namespace {

// A source whose name another source's output would take: with "overwrite" the other source
// stays whole and the output takes a free name, the log says why; the source's own output
// may still replace it once complete. The same for one job and for two.
TEST_F(OutputSafety, ABatchNeverReplacesAnotherOfItsSources) {
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(std::string("-j ") + jobs);
    // Each job count gets a folder of its own, so the second pass doesn't meet the x_001.mp3 of
    // the first.
    const std::string folder = Folder(std::string("sources") + jobs);
    const std::string wav = folder + "/x.wav";
    const std::string mp3 = folder + "/x.mp3";
    fs::copy_file(Tone("four.wav", 4), wav);
    const auto made = test::RunProcess({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "sine=f=1000:d=2", "-ac",
                                        "2", mp3});
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    // The WAV's output would be x.mp3, the second source, while the MP3's output is x.mp3 itself.
    // Four and two seconds tell afterwards whose audio is where.
    const auto r = Convert({"-j", jobs, "-f", "mp3", "--on-exists", "overwrite", wav, mp3});
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
    EXPECT_TRUE(Contains(r.output, wav + " -> " + folder + "/x_001.mp3: Converting complete! (x.mp3 is a source of "
                                                           "this batch, so it was not replaced)"))
        << r.output;
    EXPECT_NEAR(DecodedSeconds(folder + "/x_001.mp3"), 4, 0.1);
    EXPECT_NEAR(DecodedSeconds(mp3), 2, 0.1) << "the 2-second source is still its own audio";
  }
}

// On FAT, a plain rename is the only way to publish, and names that differ only in case are
// one file: two sources a.wav and A.wav into a folder holding a.mp3 give two outputs.
TEST_F(OutputSafety, AFatFileSystemTakesEveryOutputAndFoldsCase) {
  const std::string fat = Folder("fat");
  auto mount = test::ScopedMount::Fat(fat, dir.File("fat.img"), 16384);
  if (!mount.Mounted()) GTEST_SKIP() << "no FAT mount here: " << mount.Why();
  test::WriteFileBytes(fat + "/a.mp3", Bytes("old"));
  const std::string five = Tone("d1/a.wav", 5);
  const std::string three = Tone("d2/A.wav", 3);
  // One job keeps the command-line order: the first source replaces the old a.mp3, then the second
  // wants A.mp3, which on FAT is the file just written. Despite "overwrite" it has to become
  // A_001.mp3.
  const auto r = Convert({"-j", "1", "-f", "mp3", "--on-exists", "overwrite", "-o", fat, five, three});
  EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
  std::map<std::string, double> seconds;
  for (const auto& entry : fs::directory_iterator(fat)) seconds[entry.path().filename().string()] = DecodedSeconds(entry.path().string());
  // Exactly two entries also means that no temporary is left beside the outputs.
  ASSERT_EQ(seconds.size(), 2u) << r.output;
  // A missing name would be added by the map with 0 seconds, so a wrongly named output fails these
  // comparisons instead of throwing.
  EXPECT_NEAR(seconds["a.mp3"], 5, 0.1);
  EXPECT_NEAR(seconds["A_001.mp3"], 3, 0.1) << r.output;
}

}  // namespace
}  // namespace quorvane
