/*
 * Turns the command line into the options of a run, or into an exit code when there is nothing to
 * run. CLI11 checks the single values and stores them in local variables, whose starting values
 * mean "not given". Checks that span several options follow, then the sources are collected, the
 * settings file is loaded, and the given options are written over its values. The Apply helpers
 * return an empty string on success and otherwise the problem, which ParseArguments prints with
 * the option's name before it ends with the usage code.
 */
#include "cli/ArgumentParser.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <thread>

#include "media/FormatLookup.h"
#include "media/FormatTable.h"
#include "cli/TerminalText.h"
#include "engine/ClockTime.h"
#include "engine/converters/WmConstants.h"
#include "engine/converters/WmProfileManager.h"
#include "settings/ConfigLocation.h"
#include "settings/EncoderSettingsFile.h"
#include "settings/LoudnessTarget.h"

namespace quorvane::cli {
namespace {

constexpr int kUsageError = 2;

// "A:B" as two integers.
bool ParsePair(const std::string& text, std::int64_t& first, std::int64_t& second) {
  // Splits at the first colon and requires both halves to be used up: "1:2:3" fails because the
  // second half, "2:3", is read only as far as the 2. An empty half or a number too large makes
  // stoll throw, which counts as no pair. The outputs may already be changed when this returns
  // false.
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  try {
    std::size_t used = 0;
    const std::string a = text.substr(0, colon);
    const std::string b = text.substr(colon + 1);
    first = std::stoll(a, &used);
    if (used != a.size()) return false;
    second = std::stoll(b, &used);
    return used == b.size();
  } catch (const std::exception&) {
    return false;
  }
}

std::string ApplyRange(const std::string& text, CommandLineOptions& options) {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  if (!ParsePair(text, begin, end)) return "expected BEGIN:END, two numbers";
  const auto valid = [](std::int64_t v) { return v == -1 || (v >= 0 && v <= 10000); };
  if (!valid(begin) || !valid(end)) return "BEGIN and END must be -1 or 0..10000";
  // An open end, -1, takes no part in the order check, so "2500:-1" is accepted and means from a
  // quarter of the duration to its end.
  if (begin != -1 && end != -1 && begin > end) return "BEGIN must not lie after END";
  options.rangeBegin = std::to_string(begin);
  options.rangeEnd = std::to_string(end);
  return {};
}

// The settings store a bitrate or sample rate as its position in the table, not as the value
// itself; -1 means the value isn't in the table.
template <std::size_t N>
int IndexIn(const std::array<int, N>& table, std::int64_t value) {
  const auto found = std::find(table.begin(), table.end(), value);
  return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

std::string ApplyVbr(const std::string& text, EncoderSettings::Mp3Options& mp3) {
  std::int64_t low = 0;
  std::int64_t high = 0;
  if (!ParsePair(text, low, high)) return "expected MIN:MAX in kbit/s";
  const int lowIndex = IndexIn(kBitratesKbps, low);
  const int highIndex = IndexIn(kBitratesKbps, high);
  if (lowIndex < 0 || highIndex < 0) return "bitrates must be MPEG bitrates from 32 to 320";
  if (low > high) return "MIN must not exceed MAX";
  // Nothing is written before all checks have passed, so a refused pair leaves the settings as
  // they were. CBR_VBR is 1 for variable and 0 for constant bitrate.
  mp3.CBR_VBR = 1;
  mp3.VBRMin = static_cast<std::int8_t>(lowIndex);
  mp3.VBRMax = static_cast<std::int8_t>(highIndex);
  return {};
}

// The Ogg Vorbis options: a quality, or managed bitrate bounds (zero when not given); a
// bitrate given for the nominal also chooses the managed bitrate.
std::string ApplyOgg(int quality, int minKbps, int maxKbps, bool nominalGiven, EncoderSettings::OggOptions& ogg) {
  // Zero means "not given", so the bounds are compared only when both were typed.
  if (minKbps != 0 && maxKbps != 0 && minKbps > maxKbps) return "the lowest bitrate must not exceed --ogg-max";
  // A quality takes precedence and returns early. This matters with --bitrate, which may be given
  // along with --ogg-quality and would otherwise choose the managed mode.
  if (quality != -1) {
    ogg.MODE = 1;
    ogg.QUALITY = static_cast<std::int8_t>(quality);
    return {};
  }
  if (minKbps != 0) ogg.VBRMIN = static_cast<std::int8_t>(IndexIn(kBitratesKbps, minKbps));
  if (maxKbps != 0) ogg.VBRMAX = static_cast<std::int8_t>(IndexIn(kBitratesKbps, maxKbps));
  // MODE is 1 for quality and 0 for managed bitrate. With none of these options given it keeps the
  // value from the settings file.
  if (minKbps != 0 || maxKbps != 0 || nominalGiven) ogg.MODE = 0;
  return {};
}

std::map<std::string, int> CommandLineFormats() {
  std::map<std::string, int> formats;
  for (const auto& row : AllFormats()) {
    // Formats without a command-line name can't be chosen with -f and stay out of the map.
    if (!row.commandLineName.empty()) formats.emplace(row.commandLineName, row.code);
  }
  return formats;
}
// The numbers are the values stored in the MP3 settings' Mode field.
const std::map<std::string, int> kModes{{"stereo", 0}, {"joint", 1}, {"dual", 2}, {"mono", 3}};
const std::map<std::string, OnExists> kOnExists{
    {"rename", OnExists::Rename}, {"overwrite", OnExists::Overwrite}, {"skip", OnExists::Skip}};

// Prints "index: name" for every system profile.
class ProfileLister : public WmProfileManager {
 public:
  bool OnProfile(const WmProfile& profile) override {
    std::printf("%2d: %s\n", index_++, profile.GetName().c_str());
    return true;
  }

 private:
  // Counts from 0, so the printed number is the one to pass to --profile.
  int index_ = 0;
};

void ListSystemProfiles() { ProfileLister().EnumerateSystemProfiles(WMT_VER_8_0); }

// Empty when the time is valid; it is stored in `time`.
std::string ApplyTime(const std::string& text, std::int64_t& time) {
  const auto parsed = ParseClockTime(text);
  // On failure `time` is left alone, so the option still counts as not given.
  if (!parsed) return "expected SS, MM:SS or HH:MM:SS, each with an optional .mmm (such as 1:30 or 0:05.250)";
  time = *parsed;
  return {};
}

// Walks the arguments into the sources; false when there is nothing to do at all.
bool CollectSources(CommandLineOptions& options) {
  // Uses `recursive`, `outputFolder`, `sheets` and `tracks` from the options, so ParseArguments
  // must have filled these before it calls this.
  SourceCollector collector(options.recursive);
  if (!options.outputFolder.empty()) collector.LeaveOut(options.outputFolder);
  for (const auto& argument : options.arguments) collector.Add(argument);
  options.sources = std::move(collector.Sources());
  options.refusedFolders = collector.RefusedFolders();
  options.unreadableFolders = collector.Unreadable();
  options.notSearchedFolders = collector.NotSearched();
  // The sheets are expanded once the list of sources is complete, as one sheet can affect other
  // files in the list. The track selection goes in here as well.
  ExpandSheets(options.sources, options.sheets, options.tracks, options.refusedSheets);
  // Refused or unreadable folders and refused sheets count as something to do, so the options are
  // still returned and carry them to the caller.
  return !options.sources.empty() || !options.refusedFolders.empty() || !options.unreadableFolders.empty() ||
         !options.refusedSheets.empty();
}

}  // namespace

// Returns the options with code 0 when there is something to run. Without options, code 0 means
// the request was answered here (help, version or profile list), and 2 means a usage error that
// has been printed.
ParseOutcome ParseArguments(int argc, char** argv) {
  CommandLineOptions options;
  CLI::App app{"Converts media files to audio files. Options not given come from Config.ini."};

  std::string config;
  app.add_option("--config", config, "Encoder settings file (default: the one the window uses)")
      ->check(CLI::ExistingFile);
  // The starting values here and below, -1, 0 or an empty string, lie outside what a user would
  // give and mark an option as absent, so that the settings file's value is kept. --rate and
  // --profile are the exceptions, as 0 is a real choice for them.
  int format = -1;
  app.add_option("-f,--format", format, "Output format: wav, wma, mp3, ogg, flac, opus or m4a")
      ->transform(CLI::CheckedTransformer(CommandLineFormats(), CLI::ignore_case));
  app.add_option("-o,--output", options.outputFolder, "Folder for the outputs (default: beside each source)")
      ->check(CLI::ExistingDirectory);
  std::string range;
  app.add_option("--range", range,
                 "Part to convert, BEGIN:END in ten-thousandths of the duration (0..10000, -1 for an open end)");
  app.add_option("--on-exists", options.onExists, "When an output exists: rename (default), overwrite or skip")
      ->transform(CLI::CheckedTransformer(kOnExists, CLI::ignore_case));
  // hardware_concurrency may return 0 when the number of cores is unknown, so at least one job is
  // set.
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  app.add_option("-j,--jobs", options.jobs, "Files converted at once (default: the number of cores)")
      ->check(CLI::Range(1u, 64u));
  app.add_flag("-v,--verbose", options.verbose, "Show the decoders' and the tag transfer's messages");

  int bitrate = 0;
  // --bitrate, --ogg-min and --ogg-max are all checked against this list, so the later table
  // lookups for them find an entry.
  const auto bitrateList = std::vector<int>(kBitratesKbps.begin(), kBitratesKbps.end());
  auto* bitrateOption =
      app.add_option("--bitrate", bitrate, "MP3 constant bitrate in kbit/s; also the nominal Ogg Vorbis managed bitrate")
          ->check(CLI::IsMember(bitrateList));
  std::string vbr;
  app.add_option("--vbr", vbr, "MP3 variable bitrate between MIN:MAX kbit/s")->excludes(bitrateOption);
  int vbrQuality = -1;
  app.add_option("--vbr-quality", vbrQuality, "MP3 variable-bitrate quality, 0 (best) to 9 (smallest)")
      ->check(CLI::Range(0, 9));
  int quality = -1;
  app.add_option("--quality", quality, "MP3 encoder quality, 0 (best) to 9 (fastest)")->check(CLI::Range(0, 9));
  int mode = -1;
  app.add_option("--mode", mode, "MP3 channel mode: stereo, joint, dual or mono")
      ->transform(CLI::CheckedTransformer(kModes, CLI::ignore_case));
  int rate = 0;
  app.add_option("--rate", rate, "MP3 sample rate in Hz (0: the source's, raised to an MPEG-1 rate)")
      ->check(CLI::IsMember(std::vector<int>(kSampleRatesHz.begin(), kSampleRatesHz.end())));
  int profile = 0;
  app.add_option("--profile", profile,
                 "WMA: index of the Windows Media system profile, 0..26 (see --list-profiles); any other "
                 "index takes the built-in 32 kHz stereo profile");
  int oggQuality = -1;
  auto* oggQualityOption =
      app.add_option("--ogg-quality", oggQuality, "Ogg Vorbis quality, 0 (smallest) to 10 (best), in place of a bitrate")
          ->check(CLI::Range(0, 10));
  int oggMin = 0;
  app.add_option("--ogg-min", oggMin, "Ogg Vorbis lowest managed bitrate in kbit/s (32..320)")
      ->check(CLI::IsMember(bitrateList))
      ->excludes(oggQualityOption);
  int oggMax = 0;
  app.add_option("--ogg-max", oggMax, "Ogg Vorbis highest managed bitrate in kbit/s (32..320)")
      ->check(CLI::IsMember(bitrateList))
      ->excludes(oggQualityOption);
  int flacLevel = -1;
  app.add_option("--flac-level", flacLevel, "FLAC compression level, 0 (fastest) to 8 (smallest)")
      ->check(CLI::Range(0, 8));
  int opusBitrate = 0;
  app.add_option("--opus-bitrate", opusBitrate, "Opus bitrate in kbit/s, 6..510")->check(CLI::Range(6, 510));
  int m4aBitrate = 0;
  app.add_option("--m4a-bitrate", m4aBitrate, "M4A (AAC) bitrate in kbit/s, 16..512")->check(CLI::Range(16, 512));
  bool listProfiles = false;
  app.add_flag("--list-profiles", listProfiles, "List the WMA system profiles and end");
  app.add_flag("-r,--recursive", options.recursive,
               "Convert the media files in the folders named, and in their subfolders (hidden ones and links to "
               "folders left out); with -o the outputs keep their path below the folder named");
  std::string namePattern;
  app.add_option("--name", namePattern,
                 "Name the outputs from tags: a PATTERN such as \"{artist}/{album}/{track:02} {title}\" with the fields "
                 "artist, album, title, track, year, genre, name and ext; below -o DIR, or the source's folder");
  std::string start;
  // Excludes --range by name, which CLI11 looks up at once, so --range has to be declared before
  // this and --end.
  app.add_option("--start", start, "Convert from TIME on: SS, MM:SS or HH:MM:SS, each with an optional .mmm")
      ->excludes("--range");
  std::string end;
  app.add_option("--end", end, "Convert up to TIME (the same forms as --start)")->excludes("--range");
  app.add_flag("-n,--dry-run", options.dryRun,
               "Print what would be written (each source, its outputs and what happens to existing files) and write "
               "nothing");
  app.add_flag("--json", options.json,
               "Print one JSON object per finished file and a summary on standard output; the other lines go to "
               "standard error");
  std::string tracks;
  app.add_option("--tracks", tracks, "Of a cue sheet or a disc image holding one, convert only the tracks LIST "
                                     "names, such as 2,5-7");
  app.add_flag("--hidden-track", options.sheets.hiddenTrack,
               "Keep the audio before a disc's first track as a track of its own, numbered 0");
  std::string replayGain;
  app.add_option("--replaygain", replayGain,
                 "Measure each output's loudness and write its gain tags: track, or album (the files of an album, by "
                 "album and album-artist tags or else by folder, also get the album's)")
      ->check(CLI::IsMember({"track", "album"}));
  bool truePeak = false;
  app.add_flag("--true-peak", truePeak, "Measure the true peak (oversampled) in place of the sample peak");
  std::string normalize;
  app.add_option("--normalize", normalize,
                 "Bring each output to LUFS integrated loudness (such as -23, -18, -16 or -14), its true peak held at "
                 "-1 dBTP; measured in a decode-only pass first");
  app.set_version_flag("--version", "quorvane-convert " QUORVANE_VERSION);
  app.add_option("files", options.arguments, "Media files to convert, or folders with -r");

  try {
    // CLI11 also throws for --help and --version; exit() then returns 0 and writes to the first
    // stream, while real errors give another code and go to the second.
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // The help and the version are our own texts; an error quotes what was typed.
    std::ostringstream text;
    std::ostringstream problem;
    const int code = app.exit(error, text, problem);
    std::fputs(text.str().c_str(), stdout);
    std::fputs(EscapeControlCharactersInLines(problem.str()).c_str(), stderr);
    // All of the library's different error codes become the one usage code.
    return {std::nullopt, code == 0 ? 0 : kUsageError};
  }
  // `what` often holds text the user typed, so control characters are escaped before it reaches
  // the terminal.
  const auto fail = [](const std::string& what, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", EscapeControlCharacters(what).c_str(), EscapeControlCharacters(problem).c_str());
    return ParseOutcome{std::nullopt, kUsageError};
  };
  // Comes before the check for files, because listing the profiles needs none.
  if (listProfiles) {
    ListSystemProfiles();
    return {std::nullopt, 0};
  }
  if (options.arguments.empty()) return fail("files", "name at least one media file to convert (--help shows how)");
  if (!namePattern.empty()) {
    std::string problem;
    options.namePattern = NamePattern::Parse(namePattern, problem);
    if (!options.namePattern) return fail("--name " + namePattern, problem);
  }
  if (!start.empty()) {
    if (const auto problem = ApplyTime(start, options.startTime); !problem.empty()) return fail("--start " + start, problem);
  }
  if (!end.empty()) {
    if (const auto problem = ApplyTime(end, options.endTime); !problem.empty()) return fail("--end " + end, problem);
  }
  // -1 stands for a time not given, so one bound alone is accepted. Equal times are refused as
  // well: --start 1:30 with --end 1:30 would leave nothing to convert.
  if (options.startTime != -1 && options.endTime != -1 && options.endTime <= options.startTime)
    return fail("--end " + end, "the end must lie after the start");
  // Must be parsed before CollectSources, which applies the selection while it expands the sheets.
  if (!tracks.empty()) {
    std::string problem;
    options.tracks = ParseTrackList(tracks, problem);
    if (!options.tracks) return fail("--tracks " + tracks, problem);
  }
  if (!CollectSources(options)) return fail("files", "the folders named hold no media files");

  const std::filesystem::path settingsFile =
      config.empty() ? ConfigIniPath(ProgramFolder()) : std::filesystem::path(config);
  std::string settingsProblem;
  // Must come before the options below are applied, as this assignment replaces all settings at
  // once and would wipe them out. A file that can't be read gives a warning, not an error, and the
  // run goes on.
  options.settings = LoadEncoderSettings(settingsFile, &settingsProblem);
  if (!settingsProblem.empty()) {
    std::fprintf(stderr, "%s: not read, the default settings are used: %s\n",
                 EscapeControlCharacters(settingsFile.string()).c_str(), EscapeControlCharacters(settingsProblem).c_str());
  }
  // A reference into the options, so the changes below go straight into the settings that are
  // returned.
  auto& mp3 = options.settings.MP3;
  if (format != -1) options.settings.General.OutputFormat = format;
  if (!range.empty()) {
    if (const auto problem = ApplyRange(range, options); !problem.empty()) return fail("--range " + range, problem);
  }
  if (bitrate != 0) {
    // --bitrate also switches to constant bitrate, or a variable mode from the settings file would
    // stay in force. The bitrate is stored as its table index.
    mp3.CBR_VBR = 0;
    mp3.CBR = static_cast<std::int8_t>(IndexIn(kBitratesKbps, bitrate));
  }
  if (!vbr.empty()) {
    if (const auto problem = ApplyVbr(vbr, mp3); !problem.empty()) return fail("--vbr " + vbr, problem);
  }
  // Asks whether the option was typed instead of comparing values, because profile 0 is valid and
  // must be able to replace the one in the settings file.
  if (app.count("--profile") > 0) options.settings.WMA.SYSTEMPROFILE = profile;
  // The one problem ApplyOgg can report is a lowest bitrate above the highest, hence the fixed
  // option name in the message.
  if (const auto problem = ApplyOgg(oggQuality, oggMin, oggMax, bitrate != 0, options.settings.OGG); !problem.empty())
    return fail("--ogg-min " + std::to_string(oggMin), problem);
  if (flacLevel != -1) options.settings.FLAC.LEVEL = static_cast<std::int8_t>(flacLevel);
  if (opusBitrate != 0) options.settings.OPUS.BITRATE = opusBitrate;
  if (m4aBitrate != 0) options.settings.M4A.BITRATE = m4aBitrate;
  if (quality != -1) mp3.Quality = static_cast<std::int8_t>(quality);
  if (vbrQuality != -1) mp3.VBRQuality = static_cast<std::int8_t>(vbrQuality);
  if (mode != -1) mp3.Mode = static_cast<std::int8_t>(mode);
  // Counted like --profile, since a typed 0 asks for the source's own rate and must override the
  // settings file.
  if (app.count("--rate") > 0) mp3.SampleRate = static_cast<std::int8_t>(IndexIn(kSampleRatesHz, rate));
  auto& loudness = options.settings.LOUDNESS;
  // GAIN is 1 for track gain and 2 for track and album gain; the option check has let no other
  // word through.
  if (!replayGain.empty()) loudness.GAIN = replayGain == "album" ? 2 : 1;
  // The flag can turn the true peak on but not off, so a settings file that asks for it still gets
  // it.
  if (truePeak) loudness.TRUEPEAK = 1;
  if (!normalize.empty()) {
    const auto target = ParseLoudnessTarget(normalize);
    if (!target) return fail("--normalize " + normalize, "give a loudness in LUFS between -70 and 0, such as -16");
    loudness.NORMALIZE = 1;
    loudness.TARGET = *target;
  }
  // Read after -f has been applied, so the two checks below see the format that will be used,
  // whichever place it came from.
  const int outputFormat = options.settings.General.OutputFormat;
  if (const FormatRow* row = FormatRowOfCode(outputFormat); row == nullptr || row->task == FormatTask::None)
    return fail("output format", "the settings file names no format this program writes; pass -f");
  // Tests the merged settings, not the option, because normalising or the WMA format may each come
  // from the settings file as well as from the command line.
  if (loudness.NORMALIZE != 0 && outputFormat == FormatCode::Wma)
    return fail("--normalize " + normalize, "WMA outputs can't be normalised; choose another format");
  return {std::move(options), 0};
}

}  // namespace quorvane::cli
