#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

// BS.1770's K-weighting (a high shelf, then a high pass) of interleaved samples, its
// coefficients derived for the sample rate. Each channel's filtered energy is summed; the
// filter's state carries from one call to the next.
class KWeightingFilter {
 public:
  // The sample types read as they come, integers scaled to full scale 1.0 on the way: a copy
  // widened to doubles would cost about half as much again as the filter.
  enum class SampleType { Int16, Int32, Float, Double };

  KWeightingFilter(int sampleRate, int channels);

  // Filters `frames` frames of `channels` interleaved samples of `type` and adds each
  // channel's sum of squared filtered samples to `energies[channel]`. Each channel's highest
  // sample magnitude is kept in `peaks[channel]` on the way, where it costs next to nothing.
  void Accumulate(SampleType type, const std::uint8_t* samples, std::size_t frames, double* energies, double* peaks);

  struct Biquad {
    double b0, b1, b2, a1, a2;
  };

 private:
  // Direct form I: the last two inputs, and the last two outputs of each section.
  static constexpr std::size_t kStateValues = 6;
  using ChannelState = std::array<double, kStateValues>;

  // The filter for one sample type, inlined where it is called: in Accumulate for the baseline
  // processor, and in AccumulateFused for one with fused multiply-adds.
  template <typename Sample>
  void AccumulateAs(const std::uint8_t* samples, std::size_t frames, double* energies, double* peaks);
  template <typename Sample>
  void AccumulateFused(const std::uint8_t* samples, std::size_t frames, double* energies, double* peaks);

  Biquad shelf_;
  Biquad highPass_;
  int channels_;
  std::vector<ChannelState> state_;
};

}  // namespace quorvane
