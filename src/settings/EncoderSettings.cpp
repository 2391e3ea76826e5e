/*
 * Compares option records field by field and turns list indexes into bitrates and sample rates,
 * with a fallback for an index outside its table.
 */
#include "settings/EncoderSettings.h"

#include <tuple>

namespace quorvane {
namespace {

// Both equality operators rest on this list: a field left out of it would change without the
// records comparing as different. The tuple holds references, so it must not outlive `s`.
auto Fields(const EncoderSettings& s) {
  const auto& m = s.MP3;
  return std::tie(m.CBR_VBR, m.CBR, m.VBRMin, m.VBRMax, m.VBRQuality, m.SampleRate, m.Quality, m.Mode, m.Forced,
                  m.BitCopyright, m.BitCRC, m.BitOriginal, m.BitPrivate, s.OGG.VBRMIN, s.OGG.VBRMAX, s.OGG.MODE,
                  s.OGG.QUALITY, s.WMA.CBR, s.WMA.SYSTEMPROFILE, s.FLAC.LEVEL, s.OPUS.BITRATE, s.M4A.BITRATE,
                  s.General.OutputFormat, s.General.TimeEditMute, s.LOUDNESS.GAIN, s.LOUDNESS.NORMALIZE,
                  s.LOUDNESS.TARGET, s.LOUDNESS.TRUEPEAK);
}

constexpr int kDefaultKbps = 128;

}  // namespace

bool operator==(const EncoderSettings& a, const EncoderSettings& b) { return Fields(a) == Fields(b); }

int KbpsFromIndex(int index) {
  // The size is cast to int because a negative index compared with an unsigned size would turn
  // into a huge number.
  if (index < 0 || index >= static_cast<int>(kBitratesKbps.size())) return kDefaultKbps;
  return kBitratesKbps[static_cast<std::size_t>(index)];
}

int SampleRateFromIndex(int index) {
  if (index < 0 || index >= static_cast<int>(kSampleRatesHz.size())) return 0;
  return kSampleRatesHz[static_cast<std::size_t>(index)];
}

}  // namespace quorvane
