// Loudness measured while converting, checked against the ffmpeg command line's ebur128
// filter on the same samples, and the gain tags of every format read back with mutagen.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLineTest.h"

namespace quorvane {
namespace {

using test::RunProcess;

// Makes `path` from an ffmpeg lavfi source graph (and output options).
void Generate(const std::string& path, const std::string& graph, const std::vector<std::string>& options = {}) {
  // The -y flag overwrites without asking. The extra options stand after the input, so ffmpeg
  // applies them to the output file.
  std::vector<std::string> command{"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", graph};
  command.insert(command.end(), options.begin(), options.end());
  command.push_back(path);
  const auto made = RunProcess(command);
  ASSERT_EQ(made.exitCode, 0) << made.errors;
}

// The integrated loudness ffmpeg's ebur128 filter gives the files played one after another.
double FfmpegLoudness(const std::vector<std::string>& files) {
  // Chains the inputs into one stream and reads the running value that the filter attaches to its
  // frames. Three files give [0:a][1:a][2:a]concat=n=3:v=0:a=1 in front of the filter, while a
  // single file needs no concat.
  std::vector<std::string> command{"ffmpeg", "-nostats", "-hide_banner"};
  for (const auto& file : files) command.insert(command.end(), {"-i", file});
  const std::string measure = "ebur128=metadata=1,ametadata=mode=print:key=lavfi.r128.I";
  command.insert(command.end(), {"-filter_complex",
                                 files.size() == 1 ? "[0:a]" + measure
                                                   : [&] {
                                                       std::string inputs;
                                                       for (std::size_t i = 0; i < files.size(); ++i)
                                                         inputs += "[" + std::to_string(i) + ":a]";
                                                       return inputs + "concat=n=" + std::to_string(files.size()) +
                                                              ":v=0:a=1," + measure;
                                                     }(),
                                 "-f", "null", "-"});
  // ametadata prints into ffmpeg's log, which goes to standard error at the default level; a
  // quieter -v, as in Generate, would hide the values.
  const auto run = RunProcess(command);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::regex value(R"(lavfi\.r128\.I=(-?[0-9.]+))");
  // The value covers everything heard so far, so the last one holds for the whole. If none is
  // printed the result stays NAN, and the tests' comparisons with it fail.
  double last = NAN;
  for (std::sregex_iterator it(run.errors.begin(), run.errors.end(), value), end; it != end; ++it)
    last = std::stod((*it)[1]);
  return last;
}

// The highest true peak ffmpeg's filter finds in a file, dBTP.
double FfmpegTruePeakDb(const std::string& file) {
  const auto run = RunProcess({"ffmpeg", "-nostats", "-hide_banner", "-i", file, "-af",
                               "ebur128=metadata=1:peak=true,ametadata=mode=print", "-f", "null", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const std::regex value(R"(lavfi\.r128\.true_peaks_ch[0-9]+=([0-9.]+))");
  // Peaks are taken as linear amplitudes, so 1.0 gives 0 dB and 0.5 about -6.02 dB. The maximum
  // runs over all channels and frames.
  double highest = 0;
  for (std::sregex_iterator it(run.errors.begin(), run.errors.end(), value), end; it != end; ++it)
    highest = std::max(highest, std::stod((*it)[1]));
  return 20 * std::log10(highest);
}

// The file record of --json's output for a source (the first one when none is named).
std::string FileRecord(const std::string& output, const std::string& source = {}) {
  // Searches the text without parsing it: the writer must put no space after a colon, and a source
  // path must need no JSON escapes. When nothing matches, the failure is recorded and the empty
  // string makes JsonNumber fail in turn.
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("\"type\":\"file\"") == std::string::npos) continue;
    if (source.empty() || line.find("\"source\":\"" + source + "\"") != std::string::npos) return line;
  }
  ADD_FAILURE() << "no file record for " << source << " in " << output;
  return {};
}

// A number field of a record.
double JsonNumber(const std::string& record, const std::string& field) {
  std::smatch match;
  // The opening quote belongs to the pattern, so loudness does not match inside album_loudness. A
  // null or a missing field yields NAN and a recorded failure.
  if (std::regex_search(record, match, std::regex("\"" + field + "\":(-?[0-9.]+)"))) return std::stod(match[1]);
  ADD_FAILURE() << field << " missing in " << record;
  return NAN;
}

// Every tag of a file as mutagen reads it, as "NAME=value" with the name in upper case: an
// ID3v2 TXXX frame by its description, an MP4 freeform atom by its last part.
std::map<std::string, std::string> MutagenTags(const std::string& file) {
  // The branches go from special to general. A freeform MP4 value is a list as well, so it has to
  // be caught before the list branch, where its bytes would print as b'...'. Upper case lets one
  // lookup serve formats that store names in different case.
  const auto read = RunProcess({"/usr/bin/python3", "-c", R"py(
import sys, mutagen
f = mutagen.File(sys.argv[1])
for key, value in (f.tags.items() if f.tags else []):
    if key.startswith('TXXX:'):
        print(value.desc.upper() + '=' + str(value.text[0]))
    elif key.startswith('----:'):
        print(key.split(':')[-1].upper() + '=' + bytes(value[0]).decode())
    elif isinstance(value, list):
        print(key.upper() + '=' + str(value[0]))
    elif hasattr(value, 'text'):
        print(key.upper() + '=' + str(value.text[0]))
    else:
        print(key.upper() + '=' + str(value))
)py",
                               file});
  EXPECT_EQ(read.exitCode, 0) << read.errors;
  // A name the file lacks stays out of the map, and the tests' at() then throws, which gtest
  // reports as a failure.
  std::map<std::string, std::string> tags;
  std::istringstream lines(read.output);
  std::string line;
  while (std::getline(lines, line)) {
    const auto equals = line.find('=');
    if (equals != std::string::npos) tags[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return tags;
}

class LoudnessTest : public test::CommandLineTest {};

struct MeasureCase {
  // Becomes part of the test's name, so only letters, digits and underscores fit.
  const char* name;
  const char* graph;  // lavfi source
  std::vector<std::string> options;
};

// gtest finds this through the type's namespace and prints the name where it would otherwise dump
// the struct's bytes.
void PrintTo(const MeasureCase& c, std::ostream* os) { *os << c.name; }

// Sine, noise, speech-like bursts and music-like tones; mono, stereo and 5.1; 8 to 96 kHz; and
// audio below the gate, which both report at the gate.
const MeasureCase kMeasureCases[] = {
    {"sine_stereo_44k", "sine=f=997:sample_rate=44100:d=6", {"-ac", "2"}},
    {"pink_noise_mono_8k", "anoisesrc=c=pink:r=8000:a=0.3:d=6", {}},
    {"speech_like_16k", "anoisesrc=c=brown:r=16000:a=0.6:d=8,volume='if(lt(mod(t,1.3),0.7),1,0.003)':eval=frame",
     {"-ac", "2"}},
    {"music_like_96k",
     "aevalsrc='0.3*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*2*t))+0.2*sin(2*PI*330*t)|"
     "0.25*sin(2*PI*277*t)+0.2*sin(2*PI*440*t)*(0.5+0.5*sin(2*PI*3*t))':s=96000:d=6",
     {"-c:a", "pcm_s24le"}},
    {"five_one_48k",
     "aevalsrc='0.1*sin(2*PI*300*t)|0.1*sin(2*PI*400*t)|0.2*sin(2*PI*500*t)|0.5*sin(2*PI*60*t)|"
     "0.3*sin(2*PI*600*t)|0.3*sin(2*PI*700*t)':s=48000:d=6:c=5.1",
     {}},
    {"float_22k", "sine=f=440:sample_rate=22050:d=5", {"-c:a", "pcm_f32le"}},
    {"below_the_gate", "sine=f=997:sample_rate=44100:d=5,volume=-85dB", {}},
};

class MeasureTest : public LoudnessTest, public testing::WithParamInterface<MeasureCase> {};

// The converter measures while writing a WAV, and the record's figure is held against ffmpeg's
// reading of the source, not of the output.
TEST_P(MeasureTest, EqualsTheEbur128FilterOnTheSameSamples) {
  const auto source = dir.File("source.wav");
  Generate(source, GetParam().graph, GetParam().options);
  const auto run = Convert({"-f", "wav", "--replaygain", "track", "--json", "-o", Folder("out"), source});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NEAR(JsonNumber(FileRecord(run.output), "loudness"), FfmpegLoudness({source}), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MeasureTest, testing::ValuesIn(kMeasureCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoudnessTest, AlbumLoudnessIsThatOfTheTracksPlayedTogether) {
  // Three tracks of one album at different levels and lengths, and an untagged file in a
  // folder of its own, which is an album alone. The tracks last long enough that the few
  // blocks which straddle two tracks played together weigh as little as on a real album.
  std::vector<std::string> tracks;
  // Amplitude grows with the square of the track number, 0.05, 0.2 and 0.45, and the lengths are
  // 20, 25 and 30 seconds, so a plain mean of the track values would miss the album's.
  for (int track = 1; track <= 3; ++track) {
    tracks.push_back(dir.File("album/" + std::to_string(track) + ".flac"));
    // ffmpeg does not create folders, so this one must exist before the first track is made.
    Folder("album");
    Generate(tracks.back(),
             "anoisesrc=c=pink:r=44100:a=" + std::to_string(0.05 * track * track) + ":d=" + std::to_string(15 + 5 * track),
             {"-ac", "2", "-metadata", "album=Tides", "-metadata", "album_artist=Harbour"});
  }
  Folder("single");
  const auto single = dir.File("single/alone.wav");
  Generate(single, "sine=f=500:sample_rate=44100:d=4");
  // Two jobs run at once, so the album figure must not depend on the order in which tracks finish.
  std::vector<std::string> arguments{"-f", "flac", "--replaygain", "album", "--json", "-j", "2", "-o", Folder("out")};
  arguments.insert(arguments.end(), tracks.begin(), tracks.end());
  arguments.push_back(single);
  const auto run = Convert(arguments);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const double together = FfmpegLoudness(tracks);
  for (const auto& track : tracks) EXPECT_NEAR(JsonNumber(FileRecord(run.output, track), "album_loudness"), together, 0.1);
  const std::string alone = FileRecord(run.output, single);
  EXPECT_EQ(JsonNumber(alone, "album_loudness"), JsonNumber(alone, "loudness"));
  // The album's tracks carry one album gain, and each its own track gain.
  const auto first = MutagenTags(dir.File("out/1.flac"));
  const auto third = MutagenTags(dir.File("out/3.flac"));
  EXPECT_EQ(first.at("REPLAYGAIN_ALBUM_GAIN"), third.at("REPLAYGAIN_ALBUM_GAIN"));
  EXPECT_NE(first.at("REPLAYGAIN_TRACK_GAIN"), third.at("REPLAYGAIN_TRACK_GAIN"));
  // The gain leads to the ReplayGain reference of -18 LUFS: an album at -20 gives 2.00 dB. stod
  // reads the number and stops at the unit.
  EXPECT_NEAR(std::stod(first.at("REPLAYGAIN_ALBUM_GAIN")), -18 - together, 0.1);
  EXPECT_EQ(MutagenTags(dir.File("out/alone.flac")).at("REPLAYGAIN_ALBUM_GAIN"),
            MutagenTags(dir.File("out/alone.flac")).at("REPLAYGAIN_TRACK_GAIN"));
}

struct TagCase {
  const char* format;
  bool r128;  // Opus: R128 gains instead of ReplayGain fields
};

void PrintTo(const TagCase& c, std::ostream* os) { *os << c.format; }

class GainTagsTest : public LoudnessTest, public testing::WithParamInterface<TagCase> {};

// A single file is an album of its own, so the track and album values must agree in every format.
TEST_P(GainTagsTest, PlayersReadTheGainsOfTheirFormat) {
  const auto source = dir.File("song.flac");
  // The source carries an old gain of -99.00 dB. Its title is expected to be copied, so this shows
  // that the new gain replaces the old one and that Opus output drops it.
  Generate(source, "anoisesrc=c=pink:r=48000:a=0.2:d=5",
           {"-ac", "2", "-metadata", "title=Song", "-metadata", "REPLAYGAIN_TRACK_GAIN=-99.00 dB"});
  const auto run = Convert({"-f", GetParam().format, "--replaygain", "album", "--json", "-o", Folder("out"), source});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string record = FileRecord(run.output);
  const double loudness = JsonNumber(record, "loudness");
  const double peak = JsonNumber(record, "peak");
  const auto tags = MutagenTags(dir.File(std::string("out/song.") + GetParam().format));
  // The title goes by a different name depending on the container. The sum must be 1, so it is
  // neither lost nor stored under two of these names.
  EXPECT_EQ(tags.count("TITLE") + tags.count("TIT2") + tags.count("\xC2\xA9NAM"), 1u) << "the source's tags kept";
  if (GetParam().r128) {
    // Q7.8 rounds to 1/256 dB; the record's loudness is itself rounded to 0.005.
    const double steps = (-23 - loudness) * 256;
    EXPECT_NEAR(std::stoi(tags.at("R128_TRACK_GAIN")), steps, 0.5 + 256 * 0.005);
    EXPECT_EQ(tags.at("R128_ALBUM_GAIN"), tags.at("R128_TRACK_GAIN"));
    for (const auto& [name, value] : tags) EXPECT_EQ(name.find("REPLAYGAIN"), std::string::npos) << name;
    return;
  }
  for (const char* scope : {"TRACK", "ALBUM"}) {
    const std::string gain = tags.at(std::string("REPLAYGAIN_") + scope + "_GAIN");
    EXPECT_TRUE(std::regex_match(gain, std::regex(R"(-?[0-9]+\.[0-9]{2} dB)"))) << gain;
    // The record's loudness and the tag's two decimals can each be off by 0.005, which adds up to
    // 0.01.
    EXPECT_NEAR(std::stod(gain), -18 - loudness, 0.01);
    const std::string measuredPeak = tags.at(std::string("REPLAYGAIN_") + scope + "_PEAK");
    EXPECT_TRUE(std::regex_match(measuredPeak, std::regex(R"([0-9]\.[0-9]{6})"))) << measuredPeak;
    EXPECT_NEAR(std::stod(measuredPeak), peak, 1e-6);
  }
  EXPECT_EQ(tags.count("R128_TRACK_GAIN"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, GainTagsTest,
                         testing::Values(TagCase{"mp3", false}, TagCase{"flac", false}, TagCase{"ogg", false},
                                         TagCase{"opus", true}, TagCase{"m4a", false}, TagCase{"wma", false}),
                         [](const auto& info) { return std::string(info.param.format); });

struct NormaliseCase {
  const char* name;
  const char* graph;
  const char* format;
  const char* target;
  bool heldByPeak;  // the target would take the peak past -1 dBTP
};

void PrintTo(const NormaliseCase& c, std::ostream* os) { *os << c.name; }

class NormaliseTest : public LoudnessTest, public testing::WithParamInterface<NormaliseCase> {};

TEST_P(NormaliseTest, ReachesTheTargetWithTheTruePeakBelowTheCeiling) {
  const auto source = dir.File("source.wav");
  Generate(source, GetParam().graph, {"-ac", "2"});
  // The run also cuts off the first second, so the gain has to suit the part that is written; the
  // output is then measured whole.
  const auto run = Convert({"-f", GetParam().format, "--normalize", GetParam().target, "--json", "-o", Folder("out"),
                            "--start", "1", source});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto output = dir.File(std::string("out/source.") + GetParam().format);
  const double reached = FfmpegLoudness({output});
  EXPECT_LE(FfmpegTruePeakDb(output), -1.0 + 0.05);
  EXPECT_TRUE(test::Contains(run.errors + run.output, "dB")) << "the log gives the gain";
  if (GetParam().heldByPeak) {
    // The clicks reach 0.9, about -0.92 dBFS, which is already above the ceiling. The level
    // therefore cannot be raised towards -14, and the result must stay clearly under the target.
    EXPECT_LT(reached, std::stod(GetParam().target) - 0.5);
  } else {
    EXPECT_NEAR(reached, std::stod(GetParam().target), 0.5);
  }
}

// The targets cover raising and lowering the level, one value with a fraction, and lossless as
// well as lossy formats. Fixed seeds give the noise cases the same samples on each run, so a
// result near a tolerance does not come and go.
INSTANTIATE_TEST_SUITE_P(
    Targets, NormaliseTest,
    testing::Values(NormaliseCase{"quiet_sine_to_23_flac", "sine=f=997:sample_rate=44100:d=6,volume=-30dB", "flac",
                                  "-23", false},
                    NormaliseCase{"loud_noise_down_to_16_mp3", "anoisesrc=c=brown:r=44100:a=0.9:d=6:seed=3", "mp3", "-16",
                                  false},
                    NormaliseCase{"speech_to_18_opus",
                                  "anoisesrc=c=brown:r=48000:a=0.3:d=8:seed=7,"
                                  "volume='if(lt(mod(t,1.3),0.7),1,0.01)':eval=frame",
                                  "opus", "-18", false},
                    NormaliseCase{"sine_to_18_5_m4a", "sine=f=440:sample_rate=32000:d=6,volume=-20dB", "m4a", "-18.5",
                                  false},
                    NormaliseCase{"peaky_clicks_held_flac",
                                  "aevalsrc='0.9*lt(mod(t,0.5),0.0005)+0.01*sin(2*PI*300*t)':s=44100:d=6", "flac", "-14",
                                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// A value that is no number, one with a decimal comma, one above and one below the accepted range,
// and an unknown scope must each end with 2.
TEST_F(LoudnessTest, UnusableLoudnessOptionsAreRefused) {
  const auto source = Tone("tone.wav", 1);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--normalize", "loud", source}, {"--normalize", "-16,5", source},
        {"--normalize", "5", source}, {"--normalize", "-71", source}, {"--replaygain", "disc", source}}) {
    const auto run = Convert(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments.front() << " " << arguments[1];
  }
}

}  // namespace
}  // namespace quorvane
