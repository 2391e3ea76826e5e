#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace quorvane {

// BS.1770's K-weighting (a high shelf, then a high pass) of interleaved samples, its
// coefficients derived for the sample rate. Each channel's filtered energy is summed; the
// filter's state carries from one call to the next.
class KWeightingFilter {
 public:
  KWeightingFilter(int sampleRate, int channels);

  // Filters `frames` frames of `channels` interleaved samples and adds each channel's sum of
  // squared filtered samples to `energies[channel]`. Each channel's highest sample magnitude
  // is kept in `peaks[channel]` on the way, where it costs next to nothing.
  void Accumulate(const double* samples, std::size_t frames, double* energies, double* peaks);

  struct Biquad {
    double b0, b1, b2, a1, a2;
  };

 private:
  // Direct form I: the last two inputs, and the last two outputs of each section.
  static constexpr std::size_t kStateValues = 6;
  using ChannelState = std::array<double, kStateValues>;

  Biquad shelf_;
  Biquad highPass_;
  int channels_;
  std::vector<ChannelState> state_;
};

}  // namespace quorvane
