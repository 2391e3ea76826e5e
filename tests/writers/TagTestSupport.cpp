/*
 * Builds small audio files for the tests by running ffmpeg and Python's mutagen as child
 * processes, and reads their tags back in a form that can be compared with expected values. The
 * dump scripts print one name, tab and value per line, which ReadFields turns into Fields.
 * Id3v23Frames and AsfAttributes build Fields in the same shape from ExpectedTags, so a change to
 * a script's output format needs the same change there.
 */
#include "TagTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvane::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Arguments after the path come in threes: name, kind, value. zip drops an incomplete last group,
// and a repeated name replaces the earlier value.
const char* const kTagAsf = R"(
import sys
from mutagen.asf import ASF, ASFUnicodeAttribute, ASFDWordAttribute
f = ASF(sys.argv[1])
a = sys.argv[2:]
for name, kind, value in zip(a[0::3], a[1::3], a[2::3]):
    f[name] = [ASFDWordAttribute(int(value)) if kind == "dword" else ASFUnicodeAttribute(value)]
f.save()
)";

}  // namespace

const char* const kPython = "/usr/bin/python3";

// The type name goes in front of the value so that a number stored as text does not pass for a
// DWORD.
const char* const kDumpAsf = R"(
import sys
from mutagen.asf import ASF
f = ASF(sys.argv[1])
for name in sorted(set(f.tags.keys()) - {"WM/Picture"}):
    for v in f.tags[name]:
        if str(v) == "":
            continue
        sys.stdout.buffer.write(("%s\t%s:%s\n" % (name, type(v).__name__, v)).encode())
)";

// translate=False keeps mutagen from converting older frames to their 2.4 forms, such as TYER to
// TDRC, and load_v1=False keeps ID3v1 data out of the result.
const char* const kDumpId3 = R"(
import sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1], translate=False, load_v1=False)
out = ["version\t2.%d" % t.version[1]]
for frame in t.values():
    if frame.FrameID == "APIC":
        continue
    value = frame.genres[0] if frame.FrameID == "TCON" else "/".join(str(x) for x in frame.text)
    out.append("%s\t%s" % (frame.FrameID, value))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode())
)";

void RunOrFail(const std::vector<std::string>& arguments) {
  const auto result = test::RunProcess(arguments);
  // A fatal assertion leaves only this function, so callers carry on after a failure and MakeWma
  // still returns its path.
  ASSERT_EQ(result.exitCode, 0) << arguments.front() << ": " << result.errors;
}

void Ffmpeg(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y"});
  RunOrFail(arguments);
}

Fields ReadFields(const std::string& script, const std::string& path) {
  const auto result = test::RunProcess({kPython, "-c", script, path});
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  Fields fields;
  std::istringstream lines(result.output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto tab = line.find('\t');
    // Only the first tab splits, so a value may contain tabs. Lines without one are skipped.
    if (tab != std::string::npos) fields[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return fields;
}

const std::vector<std::string> kOneSecondTone = {"-f", "lavfi", "-i", "sine=frequency=440:duration=1"};

std::string MakeWma(const TempDir& dir, const std::string& name, const std::vector<std::string>& attributes) {
  const auto path = dir.File(name);
  auto arguments = kOneSecondTone;
  // Dropping metadata and asking for bitexact output keeps ffmpeg's own encoder tag out of the
  // file.
  arguments.insert(arguments.end(),
                   {"-c:a", "wmav2", "-b:a", "64k", "-map_metadata", "-1", "-fflags", "+bitexact", path});
  Ffmpeg(arguments);
  if (!attributes.empty()) {
    std::vector<std::string> tagging = {kPython, "-c", kTagAsf, path};
    tagging.insert(tagging.end(), attributes.begin(), attributes.end());
    RunOrFail(tagging);
  }
  return path;
}

std::string MakeUntaggedMp3(const TempDir& dir, const std::string& name) {
  const auto path = dir.File(name);
  auto arguments = kOneSecondTone;
  // Both of ffmpeg's tag writers are turned off, so the block appended below is the only tag.
  arguments.insert(arguments.end(), {"-c:a", "libmp3lame", "-b:a", "64k", "-map_metadata", "-1", "-id3v2_version", "0",
                                     "-write_id3v1", "0", path});
  Ffmpeg(arguments);
  auto bytes = ReadFileBytes(path);
  // An ID3v1 tag is the last 128 bytes of a file, starting with TAG and ending with the genre
  // byte; the text fields stay blank here.
  Bytes id3v1(128, 0);
  id3v1[0] = 'T', id3v1[1] = 'A', id3v1[2] = 'G', id3v1[127] = 12;
  bytes.insert(bytes.end(), id3v1.begin(), id3v1.end());
  test::WriteFileBytes(path, bytes);
  return path;
}

std::string MakeWav(const TempDir& dir, const std::string& name) {
  const auto path = dir.File(name);
  auto arguments = kOneSecondTone;
  arguments.insert(arguments.end(), {"-c:a", "pcm_s16le", path});
  Ffmpeg(arguments);
  return path;
}

Fields Id3v23Frames(const ExpectedTags& t) {
  Fields frames{{"version", "2.3"}};
  const std::pair<const char*, std::string> values[] = {{"TIT2", t.title}, {"TPE1", t.artist},
                                                        {"COMM", t.description}, {"TALB", t.album},
                                                        {"TRCK", t.track}, {"TYER", t.year},
                                                        {"TCON", t.genre}};
  for (const auto& [id, value] : values) {
    // Empty values get no entry, as the file is expected to lack the frame.
    if (!value.empty()) frames[id] = value;
  }
  return frames;
}

Fields AsfAttributes(const ExpectedTags& t) {
  Fields attributes;
  const std::pair<const char*, std::string> values[] = {{"Title", t.title}, {"Author", t.artist},
                                                        {"Description", t.description}, {"WM/AlbumTitle", t.album},
                                                        {"WM/Year", t.year}, {"WM/Genre", t.genre}};
  for (const auto& [name, value] : values) {
    if (!value.empty()) attributes[name] = "ASFUnicodeAttribute:" + value;
  }
  // Only the track number is kept: "3/12" gives "ASFDWordAttribute:3". Without a slash, find
  // returns npos and substr keeps the whole text.
  if (!t.track.empty()) attributes["WM/TrackNumber"] = "ASFDWordAttribute:" + t.track.substr(0, t.track.find('/'));
  return attributes;
}

}  // namespace quorvane::test
