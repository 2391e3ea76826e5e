#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/KWeightingFilter.h"
#include "engine/TruePeakDetector.h"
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
  // Widens a buffer to full-scale doubles in `samples_`; the frame count.
  std::size_t Widen(const std::uint8_t* buffer, long length);
  void AppendBlockEnergies(std::vector<double>& blocks) const;

  PcmShape shape_;
  Peak peakKind_;
  std::vector<double> channelWeights_;
  KWeightingFilter filter_;
  std::unique_ptr<TruePeakDetector> truePeak_;
  std::vector<double> samplePeaks_;

  // Gating blocks are 400 ms long and start every 100 ms, so the weighted energy of each
  // 100 ms step is kept, and a block is four steps.
  std::size_t stepFrames_;
  std::size_t framesInStep_ = 0;
  std::vector<double> stepChannelEnergies_;
  std::vector<double> stepEnergies_;

  std::vector<double> samples_;
};

}  // namespace quorvane
