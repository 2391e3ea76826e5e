#include "engine/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/CTVException.h"

namespace quorvane {
namespace {

// The channels a BS.1770 meter weights by 1.41: those behind or beside the listener.
constexpr std::uint64_t kSurroundMask = AV_CH_BACK_LEFT | AV_CH_BACK_CENTER | AV_CH_BACK_RIGHT | AV_CH_TOP_BACK_LEFT |
                                        AV_CH_TOP_BACK_CENTER | AV_CH_TOP_BACK_RIGHT | AV_CH_SIDE_LEFT |
                                        AV_CH_SIDE_RIGHT | AV_CH_SURROUND_DIRECT_LEFT | AV_CH_SURROUND_DIRECT_RIGHT;

int WeightClassOf(AVChannel channel) {
  if (channel == AV_CHAN_LOW_FREQUENCY || channel == AV_CHAN_LOW_FREQUENCY_2) return EBUR128_UNUSED;
  if (channel >= 0 && channel < 64 && (kSurroundMask & (std::uint64_t{1} << channel)) != 0) {
    return EBUR128_LEFT_SURROUND;
  }
  return EBUR128_CENTER;
}

}  // namespace

LoudnessMeter::LoudnessMeter(const PcmShape& shape, Peak peak) : shape_(shape), peakKind_(peak) {
  const int mode = EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM |
                   (peak == Peak::True ? EBUR128_MODE_TRUE_PEAK : EBUR128_MODE_SAMPLE_PEAK);
  state_.reset(
      ebur128_init(static_cast<unsigned>(shape.Channels()), static_cast<unsigned long>(shape.sampleRate), mode));
  if (!state_) CTV_RAISE_KIND(ExceptionKind::PlatformFailure, "the loudness meter can't take this audio");
  for (int index = 0; index < shape.Channels(); ++index) {
    const AVChannel channel = av_channel_layout_channel_from_index(&shape.layout, static_cast<unsigned>(index));
    ebur128_set_channel(state_.get(), static_cast<unsigned>(index), WeightClassOf(channel));
  }
}

void LoudnessMeter::Add(const std::uint8_t* buffer, long length) {
  if (shape_.bytesPerFrame <= 0 || length <= 0) return;
  const auto frames = static_cast<std::size_t>(length / shape_.bytesPerFrame);
  ebur128_state* state = state_.get();
  if (shape_.packed24) {
    // Three bytes a sample, little-endian: placed in the top of 32-bit integers.
    widened24_.resize(frames * static_cast<std::size_t>(shape_.Channels()));
    for (std::size_t index = 0; index < widened24_.size(); ++index) {
      const std::uint8_t* sample = buffer + index * 3;
      widened24_[index] = static_cast<int>(static_cast<std::uint32_t>(sample[0]) << 8 |
                                           static_cast<std::uint32_t>(sample[1]) << 16 |
                                           static_cast<std::uint32_t>(sample[2]) << 24);
    }
    ebur128_add_frames_int(state, widened24_.data(), frames);
    return;
  }
  switch (av_get_packed_sample_fmt(shape_.sampleFormat)) {
    case AV_SAMPLE_FMT_U8: {
      widened_.resize(frames * static_cast<std::size_t>(shape_.Channels()));
      std::transform(buffer, buffer + widened_.size(), widened_.begin(),
                     [](std::uint8_t sample) { return static_cast<short>((sample - 128) * 256); });
      ebur128_add_frames_short(state, widened_.data(), frames);
      break;
    }
    case AV_SAMPLE_FMT_S16:
      ebur128_add_frames_short(state, reinterpret_cast<const short*>(buffer), frames);
      break;
    case AV_SAMPLE_FMT_S32:
      ebur128_add_frames_int(state, reinterpret_cast<const int*>(buffer), frames);
      break;
    case AV_SAMPLE_FMT_FLT:
      ebur128_add_frames_float(state, reinterpret_cast<const float*>(buffer), frames);
      break;
    case AV_SAMPLE_FMT_DBL:
      ebur128_add_frames_double(state, reinterpret_cast<const double*>(buffer), frames);
      break;
    default:
      break;
  }
}

double LoudnessMeter::IntegratedLoudness() const {
  double loudness = kGateLufs;
  if (ebur128_loudness_global(state_.get(), &loudness) != EBUR128_SUCCESS || !std::isfinite(loudness)) {
    return kGateLufs;
  }
  return std::max(loudness, kGateLufs);
}

double LoudnessMeter::PeakLevel() const {
  double highest = 0;
  for (unsigned channel = 0; channel < state_->channels; ++channel) {
    double peak = 0;
    const int measured = peakKind_ == Peak::True ? ebur128_true_peak(state_.get(), channel, &peak)
                                                 : ebur128_sample_peak(state_.get(), channel, &peak);
    if (measured == EBUR128_SUCCESS) highest = std::max(highest, peak);
  }
  return highest;
}

double LoudnessMeter::CombinedLoudness(const std::vector<const LoudnessMeter*>& meters) {
  std::vector<ebur128_state*> states;
  for (const LoudnessMeter* meter : meters) states.push_back(meter->state_.get());
  double loudness = kGateLufs;
  if (states.empty() || ebur128_loudness_global_multiple(states.data(), states.size(), &loudness) != EBUR128_SUCCESS ||
      !std::isfinite(loudness)) {
    return kGateLufs;
  }
  return std::max(loudness, kGateLufs);
}

}  // namespace quorvane
