#include "engine/KWeightingFilter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/ProcessorLevel.h"

namespace quorvane {
namespace {

// Two channels side by side in one register: the filter's recursion is a chain of dependent
// multiply-adds, so a pair of channels costs about what one does.
using Pair = double __attribute__((vector_size(16)));

// Full scale of each sample type, as 1.0.
template <typename Sample>
constexpr double kScale = 1.0;
template <>
constexpr double kScale<std::int16_t> = 1.0 / 32768.0;
template <>
constexpr double kScale<std::int32_t> = 1.0 / 2147483648.0;

template <typename Sample>
double Read(const std::uint8_t* at) {
  Sample sample;
  std::memcpy(&sample, at, sizeof sample);
  return static_cast<double>(sample) * kScale<Sample>;
}

// One channel's sample, or two neighbouring channels' samples, of the frame at `at`.
template <typename Lane, typename Sample>
struct Load;

template <typename Sample>
struct Load<double, Sample> {
  static double From(const std::uint8_t* at) { return Read<Sample>(at); }
};

template <typename Sample>
struct Load<Pair, Sample> {
  static Pair From(const std::uint8_t* at) { return Pair{Read<Sample>(at), Read<Sample>(at + sizeof(Sample))}; }
};

// The BS.1770 pre-filter: a second-order high shelf of about +4 dB above 1.5 kHz.
KWeightingFilter::Biquad ShelfFor(double sampleRate) {
  const double centre = 1681.974450955533;
  const double gainDb = 3.999843853973347;
  const double q = 0.7071752369554196;
  const double k = std::tan(M_PI * centre / sampleRate);
  const double high = std::pow(10.0, gainDb / 20.0);
  const double band = std::pow(high, 0.4996667741545416);
  const double a0 = 1.0 + k / q + k * k;
  return {(high + band * k / q + k * k) / a0, 2.0 * (k * k - high) / a0, (high - band * k / q + k * k) / a0,
          2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// The revised low-frequency B-curve: a second-order high pass at about 38 Hz.
KWeightingFilter::Biquad HighPassFor(double sampleRate) {
  const double corner = 38.13547087602444;
  const double q = 0.5003270373238773;
  const double k = std::tan(M_PI * corner / sampleRate);
  const double a0 = 1.0 + k / q + k * k;
  return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// A filter left ringing into silence decays towards denormal numbers, which cost a hundred
// times more to compute with; what is that small no longer adds to any energy.
double Settled(double value) { return std::fabs(value) < 1e-20 ? 0.0 : value; }

// Direct form I: each section's output depends on its previous output through one multiply
// and one add, where the transposed form chains three operations; the recursion is what
// bounds the speed, so this form filters about 1.4 times as fast.
// Inlined, so that it is compiled for each processor the caller is.
template <typename Lane, typename Sample>
__attribute__((always_inline)) inline void FilterLanes(const KWeightingFilter::Biquad& shelf, const KWeightingFilter::Biquad& highPass,
                 const std::uint8_t* samples, std::size_t stride, std::size_t frames, Lane (&state)[6], Lane& energy,
                 Lane& peak) {
  // The last two inputs, shelved samples and weighted samples.
  Lane x1 = state[0], x2 = state[1], y1 = state[2], y2 = state[3], z1 = state[4], z2 = state[5];
  Lane sum = energy;
  Lane highest = peak;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const Lane x = Load<Lane, Sample>::From(samples + frame * stride);
    const Lane magnitude = x < 0 ? -x : x;
    highest = magnitude > highest ? magnitude : highest;
    const Lane shelved = (shelf.b0 * x + shelf.b1 * x1 + shelf.b2 * x2 - shelf.a2 * y2) - shelf.a1 * y1;
    const Lane weighted = (shelved - 2.0 * y1 + y2 - highPass.a2 * z2) - highPass.a1 * z1;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = shelved;
    z2 = z1;
    z1 = weighted;
    sum += weighted * weighted;
  }
  state[0] = x1;
  state[1] = x2;
  state[2] = y1;
  state[3] = y2;
  state[4] = z1;
  state[5] = z2;
  energy = sum;
  peak = highest;
}

}  // namespace

KWeightingFilter::KWeightingFilter(int sampleRate, int channels)
    : shelf_(ShelfFor(sampleRate)),
      highPass_(HighPassFor(sampleRate)),
      channels_(channels),
      state_(static_cast<std::size_t>(channels), ChannelState{}) {}

template <typename Sample>
__attribute__((always_inline)) inline void KWeightingFilter::AccumulateAs(const std::uint8_t* samples,
                                                                          std::size_t frames, double* energies,
                                                                          double* peaks) {
  const std::size_t stride = static_cast<std::size_t>(channels_) * sizeof(Sample);
  int channel = 0;
  for (; channel + 1 < channels_; channel += 2) {
    ChannelState& left = state_[static_cast<std::size_t>(channel)];
    ChannelState& right = state_[static_cast<std::size_t>(channel) + 1];
    Pair state[kStateValues];
    for (std::size_t index = 0; index < kStateValues; ++index) state[index] = Pair{left[index], right[index]};
    Pair energy{0.0, 0.0};
    Pair peak{peaks[channel], peaks[channel + 1]};
    FilterLanes<Pair, Sample>(shelf_, highPass_, samples + static_cast<std::size_t>(channel) * sizeof(Sample), stride,
                              frames, state, energy, peak);
    peaks[channel] = peak[0];
    peaks[channel + 1] = peak[1];
    for (std::size_t index = 0; index < kStateValues; ++index) {
      left[index] = Settled(state[index][0]);
      right[index] = Settled(state[index][1]);
    }
    energies[channel] += energy[0];
    energies[channel + 1] += energy[1];
  }
  if (channel < channels_) {
    ChannelState& last = state_[static_cast<std::size_t>(channel)];
    double state[kStateValues];
    for (std::size_t index = 0; index < kStateValues; ++index) state[index] = last[index];
    double energy = 0.0;
    FilterLanes<double, Sample>(shelf_, highPass_, samples + static_cast<std::size_t>(channel) * sizeof(Sample), stride,
                                frames, state, energy, peaks[channel]);
    for (std::size_t index = 0; index < kStateValues; ++index) last[index] = Settled(state[index]);
    energies[channel] += energy;
  }
}

// Where the processor has fused multiply-adds, each step of the recursion is one of them, which
// nearly halves the filter's time.
template <typename Sample>
__attribute__((target("arch=x86-64-v3"))) void KWeightingFilter::AccumulateFused(const std::uint8_t* samples,
                                                                                 std::size_t frames, double* energies,
                                                                                 double* peaks) {
  AccumulateAs<Sample>(samples, frames, energies, peaks);
}

void KWeightingFilter::Accumulate(SampleType type, const std::uint8_t* samples, std::size_t frames,
                                  double* energies, double* peaks) {
  const bool fused = RunningProcessorLevel() >= ProcessorLevel::V3;
  switch (type) {
    case SampleType::Int16:
      return fused ? AccumulateFused<std::int16_t>(samples, frames, energies, peaks)
                   : AccumulateAs<std::int16_t>(samples, frames, energies, peaks);
    case SampleType::Int32:
      return fused ? AccumulateFused<std::int32_t>(samples, frames, energies, peaks)
                   : AccumulateAs<std::int32_t>(samples, frames, energies, peaks);
    case SampleType::Float:
      return fused ? AccumulateFused<float>(samples, frames, energies, peaks)
                   : AccumulateAs<float>(samples, frames, energies, peaks);
    case SampleType::Double:
      return fused ? AccumulateFused<double>(samples, frames, energies, peaks)
                   : AccumulateAs<double>(samples, frames, energies, peaks);
  }
}

}  // namespace quorvane
