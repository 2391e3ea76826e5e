#pragma once
#include <cstddef>
#include <vector>

namespace quorvane {

// The true peak of interleaved samples as BS.1770 estimates it: the signal oversampled (4×
// below 96 kHz, 2× below 192 kHz) with a windowed-sinc interpolator, and the highest magnitude
// of the samples and of the points between them.
class TruePeakDetector {
 public:
  TruePeakDetector(int sampleRate, int channels);

  void Add(const double* samples, std::size_t frames);
  double Peak(int channel) const { return peaks_[static_cast<std::size_t>(channel)]; }
  // Starts the peaks afresh; the interpolator keeps its memory of the latest samples.
  void ForgetPeaks();

 private:
  void ScanChannel(std::size_t channel, std::size_t frames);
  // ScanChannel's work, inlined into a copy for each processor level.
  void ScanChannelAs(std::size_t channel, std::size_t frames);
  void ScanChannelV3(std::size_t channel, std::size_t frames);
  void ScanChannelV4(std::size_t channel, std::size_t frames);

  int channels_;
  // The interpolator's phases between two samples (the phase on the sample itself is the
  // sample), each a short filter over the latest samples, newest first.
  std::vector<std::vector<float>> phases_;
  std::size_t longestPhase_ = 0;
  // No interpolated point exceeds the highest nearby sample by more than this factor.
  double overshootBound_ = 1.0;
  // Each channel's latest samples, the interpolator's memory, followed by the new ones and
  // zeros to fill the last chunk. Single precision is ample for a peak, and twice as fast.
  std::vector<std::vector<float>> channelSamples_;
  std::vector<double> peaks_;
};

}  // namespace quorvane
