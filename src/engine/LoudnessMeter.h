#pragma once
#include <cstdint>
#include <memory>
#include <optional>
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

  // For a meter that measures one piece of a programme. Frames before `first` run through the
  // filters, so that they have settled where counting begins, but count for nothing; loudness
  // counts no frame from `end` on, while the peak counts every frame from `first`.
  void CountOnly(std::uint64_t first, std::uint64_t end);
  // Joins the meter of the piece that follows this one's counted frames: the loudness steps
  // of `next` continue this one's, and the peak is the higher of the two.
  void Append(const LoudnessMeter& next);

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
  // Interleaved samples as the filter reads them.
  struct Samples {
    KWeightingFilter::SampleType type;
    const std::uint8_t* bytes;
    std::size_t frameBytes;
    Samples From(std::size_t frame) const { return {type, bytes + frame * frameBytes, frameBytes}; }
    // Only for samples widened to doubles.
    const double* Doubles() const { return reinterpret_cast<const double*>(bytes); }
  };

  // Widens `frames` frames to full-scale doubles in `samples_`; false for a format it can't read.
  bool Widen(const std::uint8_t* buffer, std::size_t frames);
  void Settle(const Samples& samples, std::size_t frames);
  void Measure(const Samples& samples, std::size_t frames, std::uint64_t firstFrame);
  void AppendBlockEnergies(std::vector<double>& blocks) const;

  PcmShape shape_;
  // How the filter reads the buffers as they come; none for the formats it takes widened.
  std::optional<KWeightingFilter::SampleType> bufferType_;
  Peak peakKind_;
  std::vector<double> channelWeights_;
  KWeightingFilter filter_;
  std::unique_ptr<TruePeakDetector> truePeak_;
  std::vector<double> samplePeaks_;
  double appendedPeak_ = 0;

  std::uint64_t framesSeen_ = 0;
  std::uint64_t countFrom_ = 0;
  std::uint64_t countUntil_ = UINT64_MAX;
  std::vector<double> uncountedEnergies_;
  std::vector<double> uncountedPeaks_;

  // Gating blocks are 400 ms long and start every 100 ms, so the weighted energy of each
  // 100 ms step is kept, and a block is four steps.
  std::size_t stepFrames_;
  std::size_t framesInStep_ = 0;
  std::vector<double> stepChannelEnergies_;
  std::vector<double> stepEnergies_;

  std::vector<double> samples_;
};

}  // namespace quorvane
