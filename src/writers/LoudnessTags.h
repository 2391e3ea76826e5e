#pragma once
#include <optional>
#include <string>

#include "writers/MetadataTransfer.h"

namespace quorvane {

// What an output's loudness tags say: its own integrated loudness (LUFS) and peak (1.0 is full
// scale), and its album's when the album was measured.
struct LoudnessTagValues {
  double trackLoudness = 0;
  double trackPeak = 0;
  std::optional<double> albumLoudness;
  std::optional<double> albumPeak;
};

// Writes the gains as the players of each format read them: ReplayGain 2.0 gain ("-6.52 dB")
// and peak ("0.988553") as ID3v2 TXXX frames (MP3), Vorbis comments (FLAC, Ogg Vorbis), MP4
// freeform atoms (com.apple.iTunes) and ASF attributes (WMA); Opus gets R128_TRACK_GAIN and
// R128_ALBUM_GAIN (Q7.8 against -23 LUFS) and no ReplayGain fields. Gain fields an earlier
// save left are replaced. WAV takes none and is left alone. False when writing failed; the log
// says so.
bool WriteLoudnessTags(const std::string& file, int outputFormat, const LoudnessTagValues& values,
                       const MetadataLog& log);

// "-6.52 dB" and "0.988553", as the tags hold them.
std::string ReplayGainText(double loudnessLufs);
std::string ReplayPeakText(double peak);

}  // namespace quorvane
