#include "cli/ArgumentParser.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <map>

#include "settings/EncoderSettings.h"

namespace quorvane::cli {
namespace {

constexpr int kUsageError = 2;

// "A:B" as two integers.
bool ParsePair(const std::string& text, std::int64_t& first, std::int64_t& second) {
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

std::string CheckRange(const std::string& text, CommandLineOptions& options) {
  if (!ParsePair(text, options.rangeBegin, options.rangeEnd)) return "expected BEGIN:END, two numbers";
  const auto valid = [](std::int64_t v) { return v == -1 || (v >= 0 && v <= 10000); };
  if (!valid(options.rangeBegin) || !valid(options.rangeEnd)) return "BEGIN and END must be -1 or 0..10000";
  if (options.rangeBegin != -1 && options.rangeEnd != -1 && options.rangeBegin > options.rangeEnd)
    return "BEGIN must not lie after END";
  return {};
}

bool IsTableBitrate(std::int64_t kbps) {
  return std::find(kBitratesKbps.begin(), kBitratesKbps.end(), kbps) != kBitratesKbps.end();
}

std::string CheckVbr(const std::string& text, Mp3EncoderSettings& mp3) {
  std::int64_t low = 0;
  std::int64_t high = 0;
  if (!ParsePair(text, low, high)) return "expected MIN:MAX in kbit/s";
  if (!IsTableBitrate(low) || !IsTableBitrate(high)) return "bitrates must be MPEG bitrates from 32 to 320";
  if (low > high) return "MIN must not exceed MAX";
  mp3.Method = 0;
  mp3.Bitrate = static_cast<std::int32_t>(low);
  mp3.MaxBitrate = static_cast<std::int32_t>(high);
  return {};
}

}  // namespace

ParseOutcome ParseArguments(int argc, char** argv) {
  CommandLineOptions options;
  options.mp3.Method = 1;
  options.mp3.Bitrate = 128;
  options.mp3.Quality = 5;
  options.mp3.ChannelMode = 1;
  options.mp3.TargetRate = 0;

  CLI::App app{"Converts media files to WAV or MP3 audio files."};
  app.add_option("-f,--format", options.format, "Output format: wav or mp3")->check(CLI::IsMember({"wav", "mp3"}));
  app.add_option("-o,--output", options.outputFolder, "Folder for the outputs (default: beside each source)")
      ->check(CLI::ExistingDirectory);
  std::string range;
  app.add_option("--range", range,
                 "Part to convert, BEGIN:END in ten-thousandths of the duration (0..10000, -1 for an open end)");
  app.add_flag("--overwrite", options.overwrite, "Replace outputs that already exist");
  app.add_flag("-v,--verbose", options.verbose, "Show the decoders' messages");

  int bitrate = 128;
  auto* bitrateOption = app.add_option("--bitrate", bitrate, "MP3 constant bitrate in kbit/s (default 128)")
                            ->check(CLI::IsMember(std::vector<int>(kBitratesKbps.begin(), kBitratesKbps.end())));
  std::string vbr;
  app.add_option("--vbr", vbr, "MP3 variable bitrate between MIN:MAX kbit/s")->excludes(bitrateOption);
  int quality = 5;
  app.add_option("--quality", quality, "MP3 encoder quality, 0 (best) to 9 (fastest), default 5")
      ->check(CLI::Range(0, 9));
  const std::map<std::string, int> modes{{"stereo", 0}, {"joint", 1}, {"dual", 2}, {"mono", 3}};
  int mode = 1;
  app.add_option("--mode", mode, "MP3 channel mode: stereo, joint (default), dual or mono")
      ->transform(CLI::CheckedTransformer(modes, CLI::ignore_case));
  int rate = 0;
  app.add_option("--rate", rate, "MP3 sample rate in Hz (default: the source's, raised to an MPEG-1 rate)")
      ->check(CLI::IsMember(std::vector<int>(kSampleRatesHz.begin() + 1, kSampleRatesHz.end())));
  app.add_option("files", options.files, "Media files to convert")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return {std::nullopt, code == 0 ? 0 : kUsageError};
  }
  const auto fail = [](const std::string& option, const std::string& problem) {
    std::fprintf(stderr, "%s: %s\n", option.c_str(), problem.c_str());
    return ParseOutcome{std::nullopt, kUsageError};
  };
  if (!range.empty()) {
    if (const auto problem = CheckRange(range, options); !problem.empty()) return fail("--range " + range, problem);
  }
  options.mp3.Bitrate = bitrate;
  if (!vbr.empty()) {
    if (const auto problem = CheckVbr(vbr, options.mp3); !problem.empty()) return fail("--vbr " + vbr, problem);
  }
  options.mp3.Quality = static_cast<std::int16_t>(quality);
  options.mp3.ChannelMode = static_cast<std::int8_t>(mode);
  options.mp3.TargetRate = rate;
  return {std::move(options), 0};
}

}  // namespace quorvane::cli
