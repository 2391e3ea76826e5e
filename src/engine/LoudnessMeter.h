#pragma once
#include <ebur128.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "media/PcmShape.h"

namespace quorvane {

// Integrated loudness (BS.1770, gated as EBU R128 asks) and peak of one stream's interleaved
// PCM, fed the very buffers that go to its encoder. Channels are weighted by their speaker:
// surround and back channels by 1.41, the LFE not at all, every other channel by 1.
class LoudnessMeter {
 public:
  enum class Peak { Sample, True };

  LoudnessMeter(const PcmShape& shape, Peak peak);

  void Add(const std::uint8_t* buffer, long length);

  // LUFS; the gate (-70 LUFS) for audio quieter than it or without a single full block.
  double IntegratedLoudness() const;
  // The highest sample (or true-peak) magnitude over every channel; 1.0 is full scale.
  double PeakLevel() const;
  Peak PeakKind() const { return peakKind_; }

  // The loudness of all the meters' blocks gated together, as one programme: an album's
  // loudness, not the mean of its tracks'.
  static double CombinedLoudness(const std::vector<const LoudnessMeter*>& meters);

  static constexpr double kGateLufs = -70.0;

 private:
  struct StateRelease {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
  };

  std::unique_ptr<ebur128_state, StateRelease> state_;
  PcmShape shape_;
  Peak peakKind_;
  // 8-bit unsigned and packed 24-bit PCM have no entry point of their own; they are widened
  // to 16 and 32 bits here.
  std::vector<short> widened_;
  std::vector<int> widened24_;
};

}  // namespace quorvane
