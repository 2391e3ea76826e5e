/*
 * Measures the loudness and peak of interleaved PCM as it arrives. Add takes the buffer as it is
 * or widened to doubles, sends frames before the counted range through Settle and the rest to
 * Measure, which stores one weighted energy for each full 100 ms step. Results are worked out on
 * request: four neighbouring steps make a block, and two gates choose the blocks to average.
 * Filter state carries over between calls, so buffers must come in stream order, with CountOnly
 * called before the first Add.
 */
#include "engine/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "engine/CTVException.h"

namespace quorvane {
namespace {

// The channels a BS.1770 meter weights by 1.41: those behind or beside the listener.
constexpr std::uint64_t kSurroundMask = AV_CH_BACK_LEFT | AV_CH_BACK_CENTER | AV_CH_BACK_RIGHT | AV_CH_TOP_BACK_LEFT |
                                        AV_CH_TOP_BACK_CENTER | AV_CH_TOP_BACK_RIGHT | AV_CH_SIDE_LEFT |
                                        AV_CH_SIDE_RIGHT | AV_CH_SURROUND_DIRECT_LEFT | AV_CH_SURROUND_DIRECT_RIGHT;

double WeightOf(AVChannel channel) {
  if (channel == AV_CHAN_LOW_FREQUENCY || channel == AV_CHAN_LOW_FREQUENCY_2) return 0.0;
  // The range is checked before the shift, because shifting a 64-bit value by a negative count or
  // by 64 or more is undefined.
  if (channel >= 0 && channel < 64 && (kSurroundMask & (std::uint64_t{1} << channel)) != 0) return 1.41;
  return 1.0;
}

constexpr double kLoudnessOffset = -0.691;
constexpr double kRelativeGateLu = -10.0;

// Zero energy would give minus infinity, but GatedLoudness passes only means of blocks above the
// absolute gate, which is about 1.17e-7 as an energy.
double LoudnessOf(double energy) { return kLoudnessOffset + 10.0 * std::log10(energy); }
double EnergyOf(double loudness) { return std::pow(10.0, (loudness - kLoudnessOffset) / 10.0); }

// BS.1770's two gates: blocks quieter than -70 LUFS are left out, then those more than 10 LU
// below the loudness of what remains.
double GatedLoudness(const std::vector<double>& blocks) {
  const double absoluteGate = EnergyOf(LoudnessMeter::kGateLufs);
  double sum = 0;
  std::size_t count = 0;
  for (double block : blocks) {
    if (block > absoluteGate) {
      sum += block;
      ++count;
    }
  }
  // Nothing passed the gate, or there were no blocks; returning here also avoids a division by
  // zero.
  if (count == 0) return LoudnessMeter::kGateLufs;
  // Ten LU down is a tenth of the mean energy. Blocks of 0.1, 0.1 and 0.001 average 0.067, so the
  // gate is 0.0067; the third drops out and the mean of 0.1 reads about -10.7 LUFS.
  const double relativeGate = sum / static_cast<double>(count) * std::pow(10.0, kRelativeGateLu / 10.0);
  sum = 0;
  count = 0;
  for (double block : blocks) {
    if (block > absoluteGate && block > relativeGate) {
      sum += block;
      ++count;
    }
  }
  if (count == 0) return LoudnessMeter::kGateLufs;
  return std::max(LoudnessOf(sum / static_cast<double>(count)), LoudnessMeter::kGateLufs);
}

std::optional<KWeightingFilter::SampleType> FilterTypeOf(const PcmShape& shape) {
  // The filter has no three-byte type, so these samples are widened whatever sampleFormat says.
  if (shape.packed24) return std::nullopt;
  switch (av_get_packed_sample_fmt(shape.sampleFormat)) {
    case AV_SAMPLE_FMT_S16:
      return KWeightingFilter::SampleType::Int16;
    case AV_SAMPLE_FMT_S32:
      return KWeightingFilter::SampleType::Int32;
    case AV_SAMPLE_FMT_FLT:
      return KWeightingFilter::SampleType::Float;
    case AV_SAMPLE_FMT_DBL:
      return KWeightingFilter::SampleType::Double;
    default:
      return std::nullopt;
  }
}

template <typename Sample>
void WidenSamples(const std::uint8_t* buffer, std::size_t count, double scale, double* to) {
  for (std::size_t index = 0; index < count; ++index) {
    Sample sample;
    // memcpy reads the sample without needing the buffer to be aligned for its type.
    std::memcpy(&sample, buffer + index * sizeof(Sample), sizeof(Sample));
    to[index] = static_cast<double>(sample) * scale;
  }
}

}  // namespace

// The step length is 100 ms rounded to the nearest frame: 4410 frames at 44100 Hz, 1103 at 11025
// Hz.
LoudnessMeter::LoudnessMeter(const PcmShape& shape, Peak peak)
    : shape_(shape),
      bufferType_(FilterTypeOf(shape)),
      peakKind_(peak),
      filter_(shape.sampleRate, shape.Channels()),
      samplePeaks_(static_cast<std::size_t>(std::max(shape.Channels(), 0))),
      stepFrames_(static_cast<std::size_t>((shape.sampleRate + 5) / 10)),
      stepChannelEnergies_(static_cast<std::size_t>(std::max(shape.Channels(), 0))) {
  if (shape.Channels() <= 0 || shape.sampleRate <= 0 || shape.bytesPerFrame <= 0) {
    CTV_RAISE_KIND(ExceptionKind::PlatformFailure, "the loudness meter can't take this audio");
  }
  for (int index = 0; index < shape.Channels(); ++index) {
    // Weights are kept in the order of the interleaved channels, so that Measure can pair them
    // with the channel energies by index.
    channelWeights_.push_back(
        WeightOf(av_channel_layout_channel_from_index(&shape.layout, static_cast<unsigned>(index))));
  }
  // Whether this pointer is set also decides if Add widens every buffer and which peaks PeakLevel
  // reads.
  if (peak == Peak::True) truePeak_ = std::make_unique<TruePeakDetector>(shape.sampleRate, shape.Channels());
}

bool LoudnessMeter::Widen(const std::uint8_t* buffer, std::size_t frames) {
  const std::size_t count = frames * static_cast<std::size_t>(shape_.Channels());
  // The storage is reused from call to call, so a Samples pointing into it holds only until the
  // next Widen.
  samples_.resize(count);
  double* to = samples_.data();
  if (shape_.packed24) {
    // Three bytes a sample, little-endian.
    for (std::size_t index = 0; index < count; ++index) {
      const std::uint8_t* sample = buffer + index * 3;
      // The bytes fill the top of a 32-bit word, which puts the sign bit in place and lets the
      // 32-bit scale serve: 00 00 40 becomes 0x40000000, or 0.5.
      const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample[0]) << 8 |
                                                   static_cast<std::uint32_t>(sample[1]) << 16 |
                                                   static_cast<std::uint32_t>(sample[2]) << 24);
      to[index] = value / 2147483648.0;
    }
    return true;
  }
  switch (av_get_packed_sample_fmt(shape_.sampleFormat)) {
    case AV_SAMPLE_FMT_U8:
      // Unsigned bytes are centred on 128, so 0 becomes -1.0 and 128 becomes silence.
      for (std::size_t index = 0; index < count; ++index) to[index] = (buffer[index] - 128) / 128.0;
      break;
    case AV_SAMPLE_FMT_S16:
      WidenSamples<std::int16_t>(buffer, count, 1.0 / 32768.0, to);
      break;
    case AV_SAMPLE_FMT_S32:
      WidenSamples<std::int32_t>(buffer, count, 1.0 / 2147483648.0, to);
      break;
    case AV_SAMPLE_FMT_FLT:
      WidenSamples<float>(buffer, count, 1.0, to);
      break;
    case AV_SAMPLE_FMT_DBL:
      WidenSamples<double>(buffer, count, 1.0, to);
      break;
    default:
      return false;
  }
  return true;
}

void LoudnessMeter::CountOnly(std::uint64_t first, std::uint64_t end) {
  countFrom_ = first;
  countUntil_ = end;
}

void LoudnessMeter::Add(const std::uint8_t* buffer, long length) {
  if (length <= 0) return;
  // Whole frames only; bytes of an unfinished frame at the end are left out.
  const auto frames = static_cast<std::size_t>(length / shape_.bytesPerFrame);
  Samples samples{bufferType_.value_or(KWeightingFilter::SampleType::Double), buffer,
                  static_cast<std::size_t>(shape_.bytesPerFrame)};
  // The true-peak detector, and the filter for the rarer formats, read doubles.
  if (!bufferType_ || truePeak_) {
    if (!Widen(buffer, frames)) return;
    samples = {KWeightingFilter::SampleType::Double, reinterpret_cast<const std::uint8_t*>(samples_.data()),
               sizeof(double) * static_cast<std::size_t>(shape_.Channels())};
  }
  std::size_t done = 0;
  if (framesSeen_ < countFrom_) {
    // With countFrom_ at 48000 and 47000 frames seen, a buffer of 4096 settles 1000 frames and
    // measures 3096, the first of them being frame 48000.
    done = static_cast<std::size_t>(std::min<std::uint64_t>(frames, countFrom_ - framesSeen_));
    Settle(samples, done);
  }
  if (done < frames) Measure(samples.From(done), frames - done, framesSeen_ + done);
  framesSeen_ += frames;
}

// Runs frames through the filter for its state alone: energies and sample peaks land in scratch
// vectors that no result reads.
void LoudnessMeter::Settle(const Samples& samples, std::size_t frames) {
  uncountedEnergies_.assign(static_cast<std::size_t>(shape_.Channels()), 0.0);
  uncountedPeaks_.assign(static_cast<std::size_t>(shape_.Channels()), 0.0);
  filter_.Accumulate(samples.type, samples.bytes, frames, uncountedEnergies_.data(), uncountedPeaks_.data());
  if (truePeak_) {
    truePeak_->Add(samples.Doubles(), frames);
    truePeak_->ForgetPeaks();
  }
}

void LoudnessMeter::Measure(const Samples& samples, std::size_t frames, std::uint64_t firstFrame) {
  const auto channels = static_cast<std::size_t>(shape_.Channels());
  if (truePeak_) truePeak_->Add(samples.Doubles(), frames);
  // The filter keeps the sample peaks as it reads the samples.
  double* peaks = samplePeaks_.data();

  // The comparison comes first because the unsigned subtraction would wrap once firstFrame is past
  // the end.
  const std::size_t counted =
      firstFrame >= countUntil_ ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(frames, countUntil_ - firstFrame));
  std::size_t done = 0;
  while (done < counted) {
    // A run stops at the step's edge, so steps close exactly full: with 4000 of 4800 frames in, it
    // takes at most 800.
    const std::size_t run = std::min(counted - done, stepFrames_ - framesInStep_);
    filter_.Accumulate(samples.type, samples.From(done).bytes, run, stepChannelEnergies_.data(), peaks);
    done += run;
    framesInStep_ += run;
    if (framesInStep_ == stepFrames_) {
      // The step keeps a weighted sum over frames, not a mean; AppendBlockEnergies does the
      // division.
      stepEnergies_.push_back(std::inner_product(channelWeights_.begin(), channelWeights_.end(),
                                                 stepChannelEnergies_.begin(), 0.0));
      // Accumulate adds to what is there, so the next step must start from zero.
      std::fill(stepChannelEnergies_.begin(), stepChannelEnergies_.end(), 0.0);
      framesInStep_ = 0;
    }
  }
  if (counted < frames) {
    uncountedEnergies_.assign(channels, 0.0);
    // Frames past the end still go through the filter because it keeps the sample peaks; their
    // energies are discarded.
    filter_.Accumulate(samples.type, samples.From(counted).bytes, frames - counted, uncountedEnergies_.data(), peaks);
  }
}

void LoudnessMeter::Append(const LoudnessMeter& next) {
  // A step this piece left unfinished is dropped: the next piece's steps begin where this
  // one's count ended.
  std::fill(stepChannelEnergies_.begin(), stepChannelEnergies_.end(), 0.0);
  framesInStep_ = 0;
  // Joining steps instead of finished blocks lets blocks span the seam, as in a single pass.
  stepEnergies_.insert(stepEnergies_.end(), next.stepEnergies_.begin(), next.stepEnergies_.end());
  appendedPeak_ = std::max(appendedPeak_, next.PeakLevel());
}

void LoudnessMeter::AppendBlockEnergies(std::vector<double>& blocks) const {
  const double blockFrames = 4.0 * static_cast<double>(stepFrames_);
  // The window moves one step at a time, so ten steps give seven blocks and fewer than four give
  // none.
  for (std::size_t last = 3; last < stepEnergies_.size(); ++last) {
    const double energy =
        stepEnergies_[last - 3] + stepEnergies_[last - 2] + stepEnergies_[last - 1] + stepEnergies_[last];
    // Dividing by the frames of four steps, 19200 at 48 kHz, turns the sum into a mean square.
    blocks.push_back(energy / blockFrames);
  }
}

double LoudnessMeter::IntegratedLoudness() const {
  std::vector<double> blocks;
  AppendBlockEnergies(blocks);
  return GatedLoudness(blocks);
}

double LoudnessMeter::PeakLevel() const {
  // Starts from the highest peak of the pieces joined by Append, whose own detectors are not kept
  // here.
  double highest = appendedPeak_;
  for (int channel = 0; channel < shape_.Channels(); ++channel) {
    highest = std::max(highest, truePeak_ ? truePeak_->Peak(channel) : samplePeaks_[static_cast<std::size_t>(channel)]);
  }
  return highest;
}

double LoudnessMeter::CombinedLoudness(const std::vector<const LoudnessMeter*>& meters) {
  std::vector<double> blocks;
  // Blocks are formed within each meter, so none spans two tracks, but the relative gate is
  // shared: loud tracks can push a quiet track's blocks below it.
  for (const LoudnessMeter* meter : meters) meter->AppendBlockEnergies(blocks);
  return GatedLoudness(blocks);
}

}  // namespace quorvane
