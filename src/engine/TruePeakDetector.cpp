#include "engine/TruePeakDetector.h"

#include <algorithm>
#include <cmath>

namespace quorvane {
namespace {

constexpr int kPrototypeTaps = 49;
// Points are interpolated a chunk at a time, and only where the chunk's samples could reach
// past the peak found so far: most of a programme lies well below its peak.
constexpr std::size_t kChunk = 32;

int OversamplingFor(int sampleRate) {
  if (sampleRate < 96000) return 4;
  if (sampleRate < 192000) return 2;
  return 1;
}

}  // namespace

TruePeakDetector::TruePeakDetector(int sampleRate, int channels)
    : channels_(channels), channelSamples_(static_cast<std::size_t>(channels)), peaks_(static_cast<std::size_t>(channels)) {
  const int factor = OversamplingFor(sampleRate);
  const double centre = (kPrototypeTaps - 1) / 2.0;
  for (int phase = 1; phase < factor; ++phase) {
    std::vector<double> taps;
    double magnitude = 0;
    for (int tap = phase; tap < kPrototypeTaps; tap += factor) {
      const double offset = (tap - centre) / factor;
      const double sinc = offset == 0 ? 1.0 : std::sin(M_PI * offset) / (M_PI * offset);
      const double window = 0.5 * (1.0 - std::cos(2.0 * M_PI * tap / (kPrototypeTaps - 1)));
      taps.push_back(sinc * window);
      magnitude += std::fabs(taps.back());
    }
    overshootBound_ = std::max(overshootBound_, magnitude);
    longestPhase_ = std::max(longestPhase_, taps.size());
    phases_.push_back(std::move(taps));
  }
  const std::size_t memory = longestPhase_ > 0 ? longestPhase_ - 1 : 0;
  for (auto& samples : channelSamples_) samples.assign(memory, 0.0);
}

void TruePeakDetector::Add(const double* samples, std::size_t frames) {
  const auto stride = static_cast<std::size_t>(channels_);
  const std::size_t memory = longestPhase_ > 0 ? longestPhase_ - 1 : 0;
  for (std::size_t channel = 0; channel < stride; ++channel) {
    std::vector<double>& planar = channelSamples_[channel];
    planar.resize(memory + frames);
    double highest = peaks_[channel];
    for (std::size_t frame = 0; frame < frames; ++frame) {
      const double sample = samples[frame * stride + channel];
      planar[memory + frame] = sample;
      highest = std::max(highest, std::fabs(sample));
    }
    peaks_[channel] = highest;
    ScanChannel(channel);
    std::copy(planar.end() - static_cast<std::ptrdiff_t>(memory), planar.end(), planar.begin());
    planar.resize(memory);
  }
}

void TruePeakDetector::ForgetPeaks() { std::fill(peaks_.begin(), peaks_.end(), 0.0); }

void TruePeakDetector::ScanChannel(std::size_t channel) {
  const std::vector<double>& planar = channelSamples_[channel];
  const std::size_t memory = longestPhase_ > 0 ? longestPhase_ - 1 : 0;
  double& peak = peaks_[channel];
  for (std::size_t start = memory; start < planar.size(); start += kChunk) {
    const std::size_t count = std::min(kChunk, planar.size() - start);
    double nearby = 0;
    for (std::size_t index = start - memory; index < start + count; ++index) {
      nearby = std::max(nearby, std::fabs(planar[index]));
    }
    if (nearby * overshootBound_ <= peak) continue;
    for (const std::vector<double>& taps : phases_) {
      double points[kChunk] = {};
      for (std::size_t tap = 0; tap < taps.size(); ++tap) {
        const double* from = planar.data() + start - tap;
        for (std::size_t index = 0; index < count; ++index) points[index] += taps[tap] * from[index];
      }
      for (std::size_t index = 0; index < count; ++index) peak = std::max(peak, std::fabs(points[index]));
    }
  }
}

}  // namespace quorvane
