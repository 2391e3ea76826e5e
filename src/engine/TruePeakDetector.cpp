/*
 * Estimates each channel's peak between samples by running short interpolation filters over it.
 * The constructor builds the filters and a silent history, and Add then takes blocks in stream
 * order, splits them by channel and records the plain sample peaks. ScanChannel picks the code for
 * the processor and raises those same peaks where an interpolated point is higher. The end of each
 * block stays in front of the next one, so a peak across a block boundary is still found.
 */
#include "engine/TruePeakDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/ProcessorLevel.h"

namespace quorvane {
namespace {

// Odd, so that the centre, tap 24, is a multiple of 4 and of 2 and lies exactly on a sample. At a
// factor of 4 each phase from 1 to 3 gets 12 taps, at a factor of 2 phase 1 gets 24.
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
  // Phase 0 is left out: its offsets are whole numbers, where the sinc is 0 except for 1 at the
  // centre. With a factor of 1 the loop adds no phase, so memory is 0 and only sample peaks count.
  for (int phase = 1; phase < factor; ++phase) {
    std::vector<float> taps;
    double magnitude = 0;
    for (int tap = phase; tap < kPrototypeTaps; tap += factor) {
      const double offset = (tap - centre) / factor;
      const double sinc = offset == 0 ? 1.0 : std::sin(M_PI * offset) / (M_PI * offset);
      const double window = 0.5 * (1.0 - std::cos(2.0 * M_PI * tap / (kPrototypeTaps - 1)));
      taps.push_back(static_cast<float>(sinc * window));
      magnitude += std::fabs(sinc * window);
    }
    // A weighted sum can't exceed the largest input times the sum of the weights' magnitudes, so
    // the largest such sum bounds every phase.
    overshootBound_ = std::max(overshootBound_, magnitude);
    longestPhase_ = std::max(longestPhase_, taps.size());
    phases_.push_back(std::move(taps));
  }
  const std::size_t memory = longestPhase_ > 0 ? longestPhase_ - 1 : 0;
  for (auto& samples : channelSamples_) samples.assign(memory, 0.0F);
}

void TruePeakDetector::Add(const double* samples, std::size_t frames) {
  const auto stride = static_cast<std::size_t>(channels_);
  const std::size_t memory = longestPhase_ > 0 ? longestPhase_ - 1 : 0;
  const std::size_t chunks = (frames + kChunk - 1) / kChunk;
  for (std::size_t channel = 0; channel < stride; ++channel) {
    std::vector<float>& planar = channelSamples_[channel];
    // Rounded up to whole chunks: with a memory of 11, 100 frames take 11 + 4 * 32 = 139 places.
    planar.resize(memory + chunks * kChunk);
    double highest = peaks_[channel];
    for (std::size_t frame = 0; frame < frames; ++frame) {
      const double sample = samples[frame * stride + channel];
      planar[memory + frame] = static_cast<float>(sample);
      highest = std::max(highest, std::fabs(sample));
    }
    std::fill(planar.begin() + static_cast<std::ptrdiff_t>(memory + frames), planar.end(), 0.0F);
    // Stored before the scan, which skips chunks by comparing them with this value.
    peaks_[channel] = highest;
    ScanChannel(channel, frames);
    // The newest samples end at memory + frames, so the last ones start at index frames. A block
    // shorter than the memory thus keeps some of the older samples too.
    std::copy_n(planar.begin() + static_cast<std::ptrdiff_t>(frames), memory, planar.begin());
    planar.resize(memory);
  }
}

void TruePeakDetector::ForgetPeaks() { std::fill(peaks_.begin(), peaks_.end(), 0.0); }

// Inlining is forced because the instruction set belongs to the enclosing function: a plain call
// from the V3 or V4 wrapper would run the baseline code.
__attribute__((always_inline)) inline void TruePeakDetector::ScanChannelAs(std::size_t channel,
                                                                           std::size_t frames) {
  const float* planar = channelSamples_[channel].data();
  const std::size_t chunks = (frames + kChunk - 1) / kChunk;
  const std::size_t memory = longestPhase_ > 0 ? longestPhase_ - 1 : 0;
  double& peak = peaks_[channel];
  // Whole chunks with fixed counts, so that the compiler runs each loop on vectors.
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
    const float* samples = planar + memory + chunk * kChunk;
    float nearby = 0;
    for (std::size_t index = 0; index < kChunk; ++index) nearby = std::max(nearby, std::fabs(samples[index]));
    for (std::size_t index = 1; index <= memory; ++index) nearby = std::max(nearby, std::fabs(samples[-static_cast<std::ptrdiff_t>(index)]));
    // With a bound of 2 and a peak of 0.9, a chunk whose nearby maximum is 0.4 reaches 0.8 at most
    // and is skipped. The memory counts as nearby because the filters reach back into it.
    if (nearby * overshootBound_ <= peak) continue;
    float highest[kChunk] = {};
    for (const std::vector<float>& taps : phases_) {
      float points[kChunk] = {};
      for (std::size_t tap = 0; tap < taps.size(); ++tap) {
        const float weight = taps[tap];
        // Tap 0 weighs the newest sample and each later tap one sample further back. The longest
        // phase's last tap reaches exactly the start of the memory in the first chunk.
        const float* from = samples - tap;
        for (std::size_t index = 0; index < kChunk; ++index) points[index] += weight * from[index];
      }
      for (std::size_t index = 0; index < kChunk; ++index) highest[index] = std::max(highest[index], std::fabs(points[index]));
    }
    // A point is real only where its newest sample is: past the last one it would interpolate
    // towards the zeros that fill the chunk.
    const std::size_t real = std::min(kChunk, frames - chunk * kChunk);
    for (std::size_t index = 0; index < real; ++index) peak = std::max(peak, static_cast<double>(highest[index]));
  }
}

// The chunk's loops run on the widest vectors the processor has: 8 or 16 points at a time
// rather than 4, with fused multiply-adds.
__attribute__((target("arch=x86-64-v4"))) void TruePeakDetector::ScanChannelV4(std::size_t channel,
                                                                              std::size_t frames) {
  ScanChannelAs(channel, frames);
}

__attribute__((target("arch=x86-64-v3"))) void TruePeakDetector::ScanChannelV3(std::size_t channel,
                                                                              std::size_t frames) {
  ScanChannelAs(channel, frames);
}

void TruePeakDetector::ScanChannel(std::size_t channel, std::size_t frames) {
  // Chosen at run time, since the wider versions use instructions that a lesser processor would
  // refuse.
  switch (RunningProcessorLevel()) {
    case ProcessorLevel::V4:
      return ScanChannelV4(channel, frames);
    case ProcessorLevel::V3:
      return ScanChannelV3(channel, frames);
    case ProcessorLevel::Baseline:
      return ScanChannelAs(channel, frames);
  }
}

}  // namespace quorvane
