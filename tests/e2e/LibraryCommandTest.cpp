/*
 * Runs the converter's command line on a small music folder that the fixture builds anew for each
 * test, then checks exit codes, messages, JSON records and the files left on disk. A Snapshot
 * taken before a run and one after it show what was written, and ParseRecords turns the JSON lines
 * into Record values. Tests that pass relative names start the program with the test folder as its
 * working directory. Cases of one test share that folder, so outputs are removed before a later
 * case could meet them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "e2e/CommandLineTest.h"

namespace quorvane::test {
namespace {

namespace fs = std::filesystem;

const std::string kPattern = "{artist}/{album}/{track:02} {title}";

// One JSON line of the command line, as Python's json module reads it.
struct Record {
  std::string type;
  std::string status;
  std::string source;
  std::vector<std::string> outputs;  // with --dry-run: "action path" for each output
  std::string reason;
  double audioSeconds = 0;
  double wallSeconds = 0;
  std::map<std::string, long> counts;  // the summary's numbers
};

// Reads every line of standard output back with an independent JSON parser; a line that is
// no JSON fails the test. File names keep their bytes through "surrogateescape".
std::vector<Record> ParseRecords(const TempDir& dir, const std::string& output) {
  // Written into the test folder itself, so a test that compares snapshots must do so before it
  // parses.
  const std::string file = dir.File("records.json");
  WriteFileBytes(file, std::vector<std::uint8_t>(output.begin(), output.end()));
  // The script flattens each record to one line of tab-separated fields, so names used here may
  // hold neither a tab nor a newline. A null reason becomes an empty field, which keeps the later
  // columns in place, and int() takes a JSON true or false as 1 or 0.
  const char* script = R"(
import json, sys
out = sys.stdout.buffer
def w(*fields):
    out.write("\t".join(fields).encode("utf-8", "surrogateescape") + b"\n")
for line in open(sys.argv[1], encoding="utf-8", errors="surrogateescape"):
    r = json.loads(line)
    if r["type"] == "summary":
        w("summary", *[k + "=" + str(int(v)) for k, v in r.items() if k != "type"])
    elif r["type"] == "plan":
        w("plan", r["status"], r["source"], *[o["action"] + " " + o["path"] for o in r["outputs"]])
    else:
        w("file", r["status"], r["source"], r["reason"] or "", repr(r["audio_seconds"]), repr(r["wall_seconds"]),
          *r["outputs"])
)";
  const auto parsed = RunProcess({"python3", "-c", script, file});
  EXPECT_EQ(parsed.exitCode, 0) << parsed.errors << output;
  std::vector<Record> records;
  std::istringstream lines(parsed.output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Splitting by hand keeps empty fields: a completed file gives file, completed, its source, an
    // empty reason and only then the seconds. Reading by whitespace would shift them and break on
    // names with spaces.
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    Record record;
    record.type = fields[0];
    if (record.type == "summary") {
      for (std::size_t i = 1; i < fields.size(); ++i) {
        const auto equals = fields[i].find('=');
        record.counts[fields[i].substr(0, equals)] = std::stol(fields[i].substr(equals + 1));
      }
    } else if (record.type == "plan") {
      record.status = fields[1];
      record.source = fields[2];
      record.outputs.assign(fields.begin() + 3, fields.end());
    } else {
      record.status = fields[1];
      record.source = fields[2];
      record.reason = fields[3];
      record.audioSeconds = std::stod(fields[4]);
      record.wallSeconds = std::stod(fields[5]);
      record.outputs.assign(fields.begin() + 6, fields.end());
    }
    records.push_back(record);
  }
  return records;
}

std::string SampleRate(const std::string& path) {
  auto rate = RunProcess({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=sample_rate", "-of",
                          "csv=p=0", path})
                  .output;
  while (!rate.empty() && rate.back() == '\n') rate.pop_back();
  return rate;
}

// Every file and link below a folder with its size, by path relative to it.
std::map<std::string, std::uintmax_t> Snapshot(const std::string& folder) {
  std::map<std::string, std::uintmax_t> files;
  // The iterator does not enter linked folders by default, so the loop in the fixture's library
  // cannot keep it running.
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    const auto relative = fs::relative(it->path(), folder).string();
    // is_symlink is asked as well because is_regular_file looks through a link to its target.
    // Snapshots differ when an entry appears, vanishes or changes size, not when only its bytes
    // change.
    files[relative] = it->is_regular_file() && !it->is_symlink() ? it->file_size() : 0;
  }
  return files;
}

// A small music library: nested folders, one name in two folders, tags that try to leave the
// output folder or hold controls and 300 characters, a link loop, hidden files and folders,
// and a file that is no media.
class LibraryCommand : public CommandLineTest {
 protected:
  // Leaves four sources that a walk of music takes: a/01.wav, a/02.mp3, b/01.wav and
  // b/deep/c/03.mp3. The expected sets and counts in the tests rest on this, so a new visible
  // audio file here changes them.
  void SetUp() override {
    CommandLineTest::SetUp();
    Tone("music/a/01.wav", 1);
    Tagged("music/a/02.mp3", {"artist=AC/DC", "album=..", "title=Line\nTwo", "track=3/12"});
    Tone("music/b/01.wav", 1, 660);
    Tagged("music/b/deep/c/03.mp3", {"artist=.", "album=Deep", "title=" + LongTitle()});
    Tone("music/a/.hidden.wav", 1);
    Tone("music/.cache/04.wav", 1);
    // The link target is read relative to music/a, so it leads back to music, and a walk that
    // followed it would go round again.
    fs::create_directory_symlink("..", dir.File("music/a/loop"));
    WriteFileBytes(dir.File("music/b/notes.txt"), {'x'});
  }

  // Each repeat adds one character of two bytes in UTF-8, so the title is 600 bytes long and far
  // past the 255 bytes of one file name.
  static std::string LongTitle() {
    std::string title;
    for (int i = 0; i < 300; ++i) title += "\xc3\xbc";
    return title;
  }
  // The long title's output name: "Unknown Track " and the title, cut to leave room in 255
  // bytes for ".mp3", "_001" and "(NN)", at a character boundary.
  static std::string LongTitleOutput() {
    const std::string component = "Unknown Track " + LongTitle();
    // Leaves 243 bytes. The prefix takes 14, so byte 243 is the second half of a character and the
    // loop steps back to 242: the prefix and 114 whole characters. With the extension the name has
    // 246 bytes.
    std::size_t cut = 255 - 4 - 4 - 4;
    while ((static_cast<unsigned char>(component[cut]) & 0xC0) == 0x80) --cut;
    return component.substr(0, cut) + ".mp3";
  }

  void Tagged(const std::string& name, const std::vector<std::string>& tags) const {
    const auto tone = Tone(name + ".source.wav", 1, 550);
    std::vector<std::string> command{"ffmpeg", "-nostdin", "-v", "error", "-i", tone};
    for (const auto& tag : tags) command.insert(command.end(), {"-metadata", tag});
    command.insert(command.end(), {"-id3v2_version", "3", dir.File(name)});
    const auto r = RunProcess(command);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // The source tone lies next to the result, inside the library, and would be walked as one more
    // song if it stayed.
    fs::remove(tone);
  }

  const std::string music = dir.File("music");
  const std::string out = dir.File("out");
};

TEST_F(LibraryCommand, FoldersAreWalkedIntoTheTreeAskedFor) {
  const std::string longOutput = "out/Unknown Artist/Deep/" + LongTitleOutput();
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::set<std::string> written;  // below the test's folder
  } cases[] = {
      {"beside each source, the source's own name renamed",
       {"-r", "music"},
       {"music/a/01.mp3", "music/a/02_001.mp3", "music/b/01.mp3", "music/b/deep/c/03_001.mp3"}},
      {"the tree kept under -o", {"-r", "-o", "out", "music"},
       {"out/a/01.mp3", "out/a/02.mp3", "out/b/01.mp3", "out/b/deep/c/03.mp3"}},
      {"a trailing slash and ./ change nothing", {"-r", "-o", "out/", "./music/"},
       {"out/a/01.mp3", "out/a/02.mp3", "out/b/01.mp3", "out/b/deep/c/03.mp3"}},
      {"a file argument goes straight into -o", {"-r", "-o", "out", "music/b", "music/a/01.wav"},
       {"out/01.mp3", "out/deep/c/03.mp3", "out/01_001.mp3"}},
      {"a hidden folder or file named is taken", {"-r", "-o", "out", "music/.cache", "music/a/.hidden.wav"},
       {"out/04.mp3", "out/.hidden.mp3"}},
      {"named from tags, each value one safe component",
       {"-r", "-o", "out", "--name", kPattern, "music"},
       {"out/Unknown Artist/Unknown Album/Unknown Track Unknown Title.mp3", "out/AC_DC/Unknown Album/03 Line_Two.mp3",
        "out/Unknown Artist/Unknown Album/Unknown Track Unknown Title_001.mp3", longOutput}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    fs::create_directory(out);
    const auto before = Snapshot(dir.path().string());
    std::vector<std::string> arguments{"-f", "mp3", "--bitrate", "64"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    BackgroundProcess process(Command(arguments), dir.path().string());
    const auto r = process.Wait(kTimeBound).value_or(ProcessResult{});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::set<std::string> written;
    for (const auto& [path, size] : Snapshot(dir.path().string())) {
      if (before.count(path) || fs::is_directory(dir.File(path))) continue;
      written.insert(path);
      // A new file must also be readable audio at 44100 Hz, so a leftover partial file fails here
      // as well as in the set comparison.
      EXPECT_EQ(SampleRate(dir.File(path)), "44100") << path;
    }
    EXPECT_EQ(written, c.written);
    // The first case writes beside the sources; left there, its MP3 files would be sources for the
    // cases after it.
    for (const auto& path : written) fs::remove(dir.File(path));
  }
}

// Nothing below a folder named is left out in silence: a name whose path is longer than the
// system takes is reported with the reason and the run ends with 1, after converting the
// rest. The output folder met inside the tree is not searched, so a second run does not
// convert the first run's outputs again.
TEST_F(LibraryCommand, WhatCannotBeReadIsReportedAndTheOutputFolderIsNotSearched) {
  // The path is built by entering one folder at a time, because the system refuses a single path
  // of this length. The loop stops at 4000 bytes or more and the file name adds 205 with its
  // slash, which passes Linux's limit of 4096 while each single name stays under 255. The file to
  // copy needs an absolute path, since the working folder has changed by then.
  const char* deepTree = R"(
import os, shutil, sys
os.chdir(sys.argv[1])
while len(os.getcwd()) < 4000:
    os.mkdir("d" * 200)
    os.chdir("d" * 200)
shutil.copyfile(sys.argv[2], "f" * 200 + ".wav")
)";
  fs::create_directories(dir.File("music/deep"));
  const auto made = RunProcess({"/usr/bin/python3", "-c", deepTree, dir.File("music/deep"), dir.File("music/a/01.wav")});
  ASSERT_EQ(made.exitCode, 0) << made.errors;
  const auto outputs = dir.File("music/converted");
  fs::create_directory(outputs);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    BackgroundProcess process(Command({"-f", "mp3", "--bitrate", "64", "-r", "-o", outputs, music}), dir.path().string());
    const auto r = process.Wait(kTimeBound).value_or(ProcessResult{});
    EXPECT_EQ(r.exitCode, 1) << r.errors;
    EXPECT_TRUE(Contains(r.errors, ".wav: cannot be read: File name too long\n")) << r.errors;
    EXPECT_TRUE(Contains(r.errors, outputs + ": not searched: it is the output folder\n")) << r.errors;
    EXPECT_TRUE(fs::exists(outputs + "/a/01.mp3"));
    // Had the second run searched the output folder, converted/a/01.mp3 would have come out as
    // converted/converted/a/01.mp3.
    EXPECT_FALSE(fs::exists(outputs + "/converted")) << "the first run's outputs were converted again";
  }
}

// Runs the same arguments twice, first with -n and then for real, from the same state on disk, and
// demands that the paths planned and the paths written form the same set.
TEST_F(LibraryCommand, ADryRunWritesNothingAndPlansWhatTheRealRunWrites) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string existing;  // an output that exists before the run, if any
    const char* action;    // what the plan says happens to it
  } cases[] = {
      {"tree kept", {"-r", "-o", out, music}, out + "/a/01.wav", "rename"},
      {"tree kept, overwrite", {"-r", "-o", out, "--on-exists", "overwrite", music}, out + "/b/01.wav", "replace"},
      {"tree kept, skip", {"-r", "-o", out, "--on-exists", "skip", music}, out + "/b/deep/c/03.wav", ""},
      {"named from tags", {"-r", "-o", out, "--name", kPattern, music}, out + "/AC_DC/Unknown Album/03 Line_Two.wav",
       "rename"},
      {"beside the sources", {"-r", music}, "", "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out);
    for (const auto& [path, size] : Snapshot(music))
      if (fs::path(path).extension() == ".wav" && path.find("_001") != std::string::npos) fs::remove(music + "/" + path);
    if (!c.existing.empty()) {
      fs::create_directories(fs::path(c.existing).parent_path());
      WriteFileBytes(c.existing, {1, 2, 3});
    }
    // A temporary left by a killed run is the real run's to remove, not the dry run's.
    const std::string stale =
        (c.existing.empty() ? music + "/a" : fs::path(c.existing).parent_path().string()) + "/.quorvane-999999-1.part";
    WriteFileBytes(stale, {1});
    const auto before = Snapshot(dir.path().string());

    std::vector<std::string> arguments{"-f", "wav", "--json"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto planArguments = arguments;
    planArguments.insert(planArguments.begin(), "-n");
    const auto planned = Convert(planArguments);
    EXPECT_EQ(planned.exitCode, 0) << planned.errors;
    EXPECT_EQ(Snapshot(dir.path().string()), before) << "a dry run writes nothing";
    EXPECT_TRUE(Contains(planned.errors, "nothing was written")) << planned.errors;
    std::set<std::string> plannedOutputs;
    for (const auto& record : ParseRecords(dir, planned.output)) {
      for (const auto& output : record.outputs) {
        const auto space = output.find(' ');
        const std::string action = output.substr(0, space);
        const std::string path = output.substr(space + 1);
        if (action != "skip") plannedOutputs.insert(path);
        if (path == c.existing) {
          EXPECT_EQ(action, c.action) << path;
        }
      }
    }

    const auto real = Convert(arguments);
    EXPECT_EQ(real.exitCode, 0) << real.errors;
    std::set<std::string> written;
    for (const auto& record : ParseRecords(dir, real.output))
      written.insert(record.outputs.begin(), record.outputs.end());
    EXPECT_EQ(plannedOutputs, written);
    // Four sources are found, and the case with an empty action skips one of them, which leaves
    // three outputs.
    EXPECT_EQ(written.size(), *c.action ? 4u : 3u);
    EXPECT_FALSE(fs::exists(stale));
    if (!c.existing.empty()) fs::remove(c.existing);
  }
}

// Gives one run a source for each outcome: one converts, one is skipped because out/02.wav exists,
// and one is not there, so the run ends with 1.
TEST_F(LibraryCommand, JsonRecordsReadBackWithEveryFactOfTheRun) {
  const std::string notUtf8 = dir.File("music/caf\xe9.wav");
  fs::copy_file(dir.File("music/a/01.wav"), notUtf8);
  fs::create_directories(out);
  WriteFileBytes(dir.File("out/02.wav"), {1});
  const auto r = Convert({"-f", "wav", "--json", "--on-exists", "skip", "-o", out, "-j", "2", notUtf8,
                          dir.File("music/a/02.mp3"), dir.File("music/missing.wav")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.errors, "Conversion finished: Completed:1, Failed:1.")) << "human lines on stderr";
  std::map<std::string, Record> files;
  Record summary;
  // The conditional evaluates only the side it picks, so the summary adds no entry with an empty
  // source to the map. Keying by source makes the order in which two jobs finish irrelevant.
  for (const auto& record : ParseRecords(dir, r.output)) (record.type == "summary" ? summary : files[record.source]) = record;
  ASSERT_EQ(files.size(), 3u) << r.output;

  const auto& converted = files[notUtf8];
  EXPECT_EQ(converted.status, "completed");
  EXPECT_EQ(converted.outputs, std::vector<std::string>{out + "/caf\xe9.wav"}) << "the name's bytes kept";
  EXPECT_NEAR(converted.audioSeconds, 1.0, 0.001);
  EXPECT_GT(converted.wallSeconds, 0);
  EXPECT_EQ(converted.reason, "");

  EXPECT_EQ(files[dir.File("music/a/02.mp3")].status, "skipped");
  EXPECT_EQ(files[dir.File("music/a/02.mp3")].reason, out + "/02.wav exists");
  const auto& missing = files[dir.File("music/missing.wav")];
  EXPECT_EQ(missing.status, "failed");
  EXPECT_TRUE(Contains(missing.reason, "No such file or directory")) << missing.reason;
  EXPECT_TRUE(missing.outputs.empty());

  // Whole maps are compared, so a counter that is added, missing or renamed fails the test too.
  const std::map<std::string, long> counts{{"completed", 1},    {"failed", 1}, {"skipped", 1},      {"left_out", 0},
                                           {"stopped_files", 0}, {"stopped", 0}, {"with_warnings", 0}};
  EXPECT_EQ(summary.counts, counts);
}

TEST_F(LibraryCommand, StartAndEndCutToTheSample) {
  struct Case {
    const char* source;  // sox synth arguments: rate channels seconds
    std::vector<std::string> times;
    std::int64_t samples;
  } cases[] = {
      {"44100 2 2", {"--start", "0.5", "--end", "1.25"}, 33075},
      {"44100 2 2", {"--end", "0:00.010"}, 441},
      {"44100 2 2", {"--start", "1:00:00"}, -1},
      {"48000 1 3", {"--start", "0:01.001", "--end", "0:01.003"}, 96},
      {"11025 2 2", {"--start", "0.2"}, 11025 * 2 - 2205},
      {"8000 1 2", {"--start", "00:00:01", "--end", "2"}, 8000},
  };
  for (const auto& c : cases) {
    std::istringstream facts(c.source);
    std::string rate, channels, seconds;
    facts >> rate >> channels >> seconds;
    const auto source = dir.File("cut/" + rate + "_" + channels + ".wav");
    fs::create_directories(dir.File("cut"));
    RunProcess({"sox", "-V1", "-n", "-r", rate, "-c", channels, "-b", "16", source, "synth", seconds, "sine", "300"});
    std::vector<std::string> arguments{"-f", "wav", "-o", out};
    fs::create_directories(out);
    arguments.insert(arguments.end(), c.times.begin(), c.times.end());
    arguments.push_back(source);
    const auto r = Convert(arguments);
    const auto output = out + "/" + rate + "_" + channels + ".wav";
    if (c.samples < 0) {
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(Contains(r.output, "Converting failed: the start 1:00:00.000 is not before the end of the source (0:02.000)"))
          << r.errors;
      EXPECT_FALSE(fs::exists(output));
      continue;
    }
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(ReadAudioFacts(output).samples, c.samples) << c.source;
    // Cases with the same rate and channels share one output name. The next one needs it free:
    // otherwise its result would be renamed, and the failing case would find an old file.
    fs::remove(output);
  }
}

// An end beyond the source is an error for that file and is not cut back to its length. The
// three-second file gives 2 * 44100 = 88200 samples.
TEST_F(LibraryCommand, AnEndPastTheSourceFailsItAndTheOthersConvert) {
  const auto shortOne = Tone("short.wav", 1);
  const auto longOne = Tone("long.wav", 3);
  fs::create_directories(out);
  const auto r = Convert({"-f", "wav", "-o", out, "--end", "2", shortOne, longOne});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Contains(r.output, "short.wav: Converting failed: the end 0:02.000 lies past the end of the source (0:01.000)"))
      << r.errors;
  EXPECT_EQ(ReadAudioFacts(out + "/long.wav").samples, 88200);
  EXPECT_FALSE(fs::exists(out + "/short.wav"));
}

// Each of these must end with 2, the code for a call that cannot be carried out, as against 1 for
// a run in which some file failed.
TEST_F(LibraryCommand, UsageErrorsSayWhatIsWrongAndWriteNothing) {
  struct Case {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--name", "../{title}", "music/a/01.wav"}, "a folder of the pattern is \".\" or \"..\""},
      {{"--name", "/{title}", "music/a/01.wav"}, "a folder of the pattern is empty"},
      {{"--name", "{nme}", "music/a/01.wav"}, "unknown field {nme}"},
      {{"--start", "1:75", "music/a/01.wav"}, "--start 1:75: expected SS, MM:SS or HH:MM:SS"},
      {{"--end", "-3", "music/a/01.wav"}, "--end"},
      {{"--start", "2", "--end", "1", "music/a/01.wav"}, "the end must lie after the start"},
      {{"--start", "2", "--range", "0:5000", "music/a/01.wav"}, "--range excludes --start"},
      {{"-r", "music/.cache/nothing"}, ""},
  };
  for (const auto& c : cases) {
    // The folder is there but empty, so the last case has nothing to convert. It is made before
    // the snapshot so that it does not count as written.
    fs::create_directories(dir.File("music/.cache/nothing"));
    const auto before = Snapshot(dir.path().string());
    BackgroundProcess process(Command(c.arguments), dir.path().string());
    const auto r = process.Wait(kTimeBound).value_or(ProcessResult{});
    EXPECT_EQ(r.exitCode, 2) << c.arguments.front() << r.errors;
    EXPECT_TRUE(Contains(r.errors, c.message)) << r.errors;
    EXPECT_EQ(Snapshot(dir.path().string()), before);
  }
}

TEST_F(LibraryCommand, AFolderWithoutRecursiveFailsAndTheOtherFilesConvert) {
  fs::create_directories(out);
  BackgroundProcess process(Command({"-f", "wav", "--json", "-o", out, "music/b", "music/a/01.wav"}),
                            dir.path().string());
  const auto r = process.Wait(kTimeBound).value_or(ProcessResult{});
  EXPECT_EQ(r.exitCode, 1);
  // With --json the failure line is expected on standard error, since standard output carries the
  // records; without it the tests above look for such a line on standard output.
  EXPECT_TRUE(Contains(r.errors, "music/b: Converting failed: it is a folder (use -r)\n")) << r.errors;
  EXPECT_TRUE(Contains(r.errors, "Conversion finished: Completed:1, Failed:1.")) << r.errors;
  EXPECT_TRUE(fs::exists(out + "/01.wav"));
  const auto records = ParseRecords(dir, r.output);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records.front().source, "music/b");
  EXPECT_EQ(records.front().status, "failed");
}

TEST_F(LibraryCommand, TellsItsVersion) {
  const auto r = Convert({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(Contains(r.output, "quorvane-convert 1.")) << r.output;
}

}  // namespace
}  // namespace quorvane::test
