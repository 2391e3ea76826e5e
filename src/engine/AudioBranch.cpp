/*
 * Turns the packets of one audio stream into interleaved PCM batches for a sink. Connect fixes the
 * delivery plan, BeginRun resets the state of a run, HandlePacket takes each packet, and Drain
 * empties the decoder, the resampler and the batch being filled. Packets already in a fitting PCM
 * form skip the decoder; both ways meet in DeliverSamples, which trims to the run window. From
 * there samples are copied or resampled into a pooled batch that SendBatch queues for the sink.
 * The plan and the sizes derived from it are set together in Connect, and the later steps measure
 * their buffers by them.
 */
#include "engine/AudioBranch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/DownmixMatrix.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace quorvane {
namespace {

struct PacketPcm {
  AVCodecID codec;
  PcmEncoding encoding;
  int bits;
  // AV_SAMPLE_FMT_NONE marks 24-bit samples, for which libavutil has no format; DeliveredFormat
  // never returns it, so a comparison with the delivered format fails for them.
  AVSampleFormat sampleFormat;
};

// Codecs whose packets are already the interleaved little-endian PCM a WAV file holds.
constexpr PacketPcm kPacketPcm[] = {
    {AV_CODEC_ID_PCM_U8, PcmEncoding::UnsignedInt, 8, AV_SAMPLE_FMT_U8},
    {AV_CODEC_ID_PCM_S16LE, PcmEncoding::SignedInt, 16, AV_SAMPLE_FMT_S16},
    {AV_CODEC_ID_PCM_S24LE, PcmEncoding::SignedInt, 24, AV_SAMPLE_FMT_NONE},
    {AV_CODEC_ID_PCM_S32LE, PcmEncoding::SignedInt, 32, AV_SAMPLE_FMT_S32},
    {AV_CODEC_ID_PCM_F32LE, PcmEncoding::Float, 32, AV_SAMPLE_FMT_FLT},
    {AV_CODEC_ID_PCM_F64LE, PcmEncoding::Float, 64, AV_SAMPLE_FMT_DBL},
};

const PacketPcm* FindPacketPcm(const AVCodecParameters& parameters) {
  for (const auto& pcm : kPacketPcm) {
    // The block size must match the codec's own, for example 2 channels * 16 bits / 8 = 4 bytes.
    // Packets laid out otherwise are left to the decoder.
    if (pcm.codec == parameters.codec_id &&
        parameters.block_align == parameters.ch_layout.nb_channels * pcm.bits / 8)
      return &pcm;
  }
  return nullptr;
}

// Bits above the low 18 are dropped, and a layout that is not in native order gives 0, meaning
// that no speaker places are stated.
std::uint32_t ChannelMask(const AVChannelLayout& layout) {
  return layout.order == AV_CHANNEL_ORDER_NATIVE ? static_cast<std::uint32_t>(layout.u.mask & 0x3FFFF) : 0;
}

// Keeps the given layout only when its count fits and its order is native; otherwise takes the
// default for the count. The caller owns the result and has to uninitialise it or pass it on.
AVChannelLayout LayoutOf(const AVChannelLayout& given, int channels) {
  AVChannelLayout layout{};
  if (given.nb_channels == channels && given.order == AV_CHANNEL_ORDER_NATIVE)
    av_channel_layout_copy(&layout, &given);
  else
    av_channel_layout_default(&layout, channels);
  return layout;
}

// Rates outside these make no audible output, and converting from them takes memory and time
// out of all proportion to the source's size (a few bytes at 1 Hz become hours at 44.1 kHz).
constexpr int kLowestSampleRate = 1000;
constexpr int kHighestSampleRate = 768000;
// libswresample converts at most this many channels.
constexpr int kMaxConvertedChannels = 64;

// Caps the room asked for in one swr_convert call, in samples per channel; TakeConverted loops for
// the rest.
constexpr int kMaxSamplesPerDelivery = 1 << 20;
// Centre and surround channels enter a stereo downmix at -3 dB and the LFE channel is left
// out (ITU-R BS.775); the mix is scaled so that no sum of full-scale channels can clip.
constexpr double kDownmixCentreLevel = M_SQRT1_2;
constexpr double kDownmixSurroundLevel = M_SQRT1_2;
constexpr double kDownmixLfeLevel = 0.0;
constexpr double kDownmixPeak = 1.0;
// A batch holds at most 64 KiB and a tenth of a second, so a paced run still delivers often.
constexpr std::size_t kMaxBatchBytes = 64 * 1024;

// The interleaved format that carries `source` samples without loss for NativeDepth.
AVSampleFormat LosslessFormat(AVSampleFormat source) {
  // Planar formats are reduced to their packed form first, so S16P and S16 share a case.
  switch (av_get_packed_sample_fmt(source)) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_S16:
      return AV_SAMPLE_FMT_S16;
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S64:
      return AV_SAMPLE_FMT_S32;
    default:
      return AV_SAMPLE_FMT_FLT;
  }
}

// Only NativeDepth looks at the source. The result is S16, S32 or FLT, always packed, which
// EncodingOf and the single output plane in TakeConverted rely on.
AVSampleFormat DeliveredFormat(SampleFormats formats, AVSampleFormat source) {
  switch (formats) {
    case SampleFormats::Int16:
      return AV_SAMPLE_FMT_S16;
    case SampleFormats::Float:
      return AV_SAMPLE_FMT_FLT;
    case SampleFormats::NativeDepth:
      break;
  }
  return LosslessFormat(source);
}

PcmEncoding EncodingOf(AVSampleFormat format) {
  return format == AV_SAMPLE_FMT_FLT ? PcmEncoding::Float : PcmEncoding::SignedInt;
}

// An explicit rate or channel count switches this off. With maxChannels 2, a source of 6 channels
// is mixed down and one of 2 is not.
bool Downmixes(const AudioRequest& request, int sourceChannels) {
  return request.downmixToStereo && request.sampleRate <= 0 && request.channels <= 0 && request.maxChannels > 0 &&
         sourceChannels > request.maxChannels;
}

// Whether the channels have names, given or by the usual layout of their count: only then can
// they be mixed into more than two.
bool HasUsualLayout(const AVChannelLayout& layout) {
  if (layout.order == AV_CHANNEL_ORDER_NATIVE) return true;
  AVChannelLayout usual{};
  av_channel_layout_default(&usual, layout.nb_channels);
  // For a count without a usual layout, av_channel_layout_default leaves the order unspecified,
  // and that is what this tests.
  const bool named = usual.order == AV_CHANNEL_ORDER_NATIVE;
  av_channel_layout_uninit(&usual);
  return named;
}

// How many channels a sink with this request receives of a source with `sourceChannels`.
int DeliveredChannels(const AudioRequest& request, int sourceChannels) {
  if (request.channels > 0) return request.channels;
  return Downmixes(request, sourceChannels) ? 2 : sourceChannels;
}

}  // namespace

AudioBranch::AudioBranch(AVStream* stream, CodecContextPtr decoder, std::int64_t originTime)
    : StreamBranch(RendererKind::Audio, stream, std::move(decoder), originTime), frame_(av_frame_alloc()) {}

// AVChannelLayout is a plain C struct without a destructor, and a custom layout owns allocated
// memory, so each one held is released by hand.
AudioBranch::~AudioBranch() {
  av_channel_layout_uninit(&plan_.layout);
  av_channel_layout_uninit(&resamplerInputLayout_);
  av_channel_layout_uninit(&usualLayout_);
}

// Returns the reason the request can't be met, or an empty string when it can. PlanDelivery and
// DownmixNote both ask here first, so a plan and a note are given for the same requests.
std::string AudioBranch::Refusal(const AudioRequest& request) const {
  const AVCodecParameters& parameters = *stream_->codecpar;
  const int rate = parameters.sample_rate;
  const int channels = parameters.ch_layout.nb_channels;
  if (rate < kLowestSampleRate || rate > kHighestSampleRate) {
    return "the audio's sample rate of " + std::to_string(rate) + " Hz is outside " +
           std::to_string(kLowestSampleRate) + ".." + std::to_string(kHighestSampleRate) + " Hz";
  }
  if (channels <= 0) return "the audio declares no channels";
  const bool downmix = Downmixes(request, channels);
  const bool asRequested = request.sampleRate > 0 || request.channels > 0 || downmix;
  // The channel limit applies only when nothing was asked that changes the audio: 6 channels
  // against a limit of 2 are refused here, but pass when the request allows a stereo downmix.
  if (!asRequested && request.maxChannels > 0 && channels > request.maxChannels) {
    return "the audio has " + std::to_string(channels) + " channels, more than the output carries (" +
           std::to_string(request.maxChannels) + ")";
  }
  const bool converted = asRequested || !FindPacketPcm(parameters);
  if (converted && channels > kMaxConvertedChannels) {
    return "the audio has " + std::to_string(channels) + " channels, more than can be converted (" +
           std::to_string(kMaxConvertedChannels) + ")";
  }
  const int delivered = DeliveredChannels(request, channels);
  // Mono and stereo can be mixed from unnamed channels too, so only a changed count above two
  // needs known places.
  if (converted && delivered > 2 && delivered != channels && !HasUsualLayout(parameters.ch_layout)) {
    return "the audio's " + std::to_string(channels) + " channels have no known places to mix them into " +
           std::to_string(delivered) + " channels";
  }
  return {};
}

// The one place that decides how samples reach the sink, shared by ConnectionType and Connect so
// that the announced type is the delivered one. The caller owns the layout in the returned plan.
std::optional<AudioBranch::Delivery> AudioBranch::PlanDelivery(const AudioRequest& request) const {
  if (!Refusal(request).empty()) return std::nullopt;
  const AVCodecParameters& parameters = *stream_->codecpar;
  const int sourceChannels = parameters.ch_layout.nb_channels;

  Delivery plan;
  const PacketPcm* packetPcm = FindPacketPcm(parameters);
  plan.downmix = Downmixes(request, sourceChannels);
  const bool asRequested = request.sampleRate > 0 || request.channels > 0 || plan.downmix;
  const AVSampleFormat delivered = DeliveredFormat(request.formats, decoder_->sample_fmt);
  // An Int16 request takes packets of any codec in the table in their own encoding, and plan.type
  // then states that encoding. Other requests need the packet's format to equal the one delivered.
  const bool packetsAsTheyAre =
      packetPcm && (request.formats == SampleFormats::Int16 || packetPcm->sampleFormat == delivered);
  if (packetsAsTheyAre && !asRequested) {
    plan.fromPackets = true;
    plan.sampleFormat = packetPcm->sampleFormat;
    plan.sampleRate = parameters.sample_rate;
    plan.layout = LayoutOf(parameters.ch_layout, sourceChannels);
    plan.type = MakePcmMediaType(packetPcm->encoding, packetPcm->bits, sourceChannels, plan.sampleRate,
                                 ChannelMask(plan.layout));
    return plan;
  }
  const int channels = DeliveredChannels(request, sourceChannels);
  plan.sampleFormat = delivered;
  plan.sampleRate = request.sampleRate > 0 ? request.sampleRate : parameters.sample_rate;
  plan.layout = LayoutOf(parameters.ch_layout, channels);
  plan.type = MakePcmMediaType(EncodingOf(delivered), av_get_bytes_per_sample(delivered) * 8, channels,
                               plan.sampleRate, ChannelMask(plan.layout));
  return plan;
}

HRESULT AudioBranch::ConnectionType(const AudioRequest& request, MediaType& type) const {
  auto plan = PlanDelivery(request);
  if (!plan) return E_FAIL;
  type = plan->type;
  // Only the type is handed out, so the plan's layout has to be released here.
  av_channel_layout_uninit(&plan->layout);
  return S_OK;
}

std::string AudioBranch::DownmixNote(const AudioRequest& request) const {
  const AVChannelLayout& layout = stream_->codecpar->ch_layout;
  if (layout.nb_channels <= 2 || !Refusal(request).empty()) return {};
  const int delivered = DeliveredChannels(request, layout.nb_channels);
  // A note is due only when channels are lost: 6 delivered as 2 gives one, 6 delivered as 6 gives
  // none.
  if (delivered >= layout.nb_channels) return {};
  char name[64] = {};
  const bool named = layout.order == AV_CHANNEL_ORDER_NATIVE && av_channel_layout_describe(&layout, name, sizeof name) > 0;
  return std::string("downmixed ") + (named ? std::string(name) : std::to_string(layout.nb_channels) + " channels") +
         (delivered == 1 ? " to mono" : delivered == 2 ? " to stereo" : " to " + std::to_string(delivered) + " channels");
}

// The plan is made before any member changes, so a refused request leaves an earlier sink and plan
// in place.
HRESULT AudioBranch::Connect(std::shared_ptr<AudioSink> sink) {
  if (!sink || Dropped()) return E_POINTER;
  auto plan = PlanDelivery(sink->RequestedFormat());
  if (!plan) return E_FAIL;
  av_channel_layout_uninit(&plan_.layout);
  // Moving copies the layout's raw pointers, so plan_ owns them from here and the local plan must
  // not be uninitialised.
  plan_ = std::move(*plan);
  bytesPerFrame_ = ReadWaveFormat(plan_.type)->blockAlign;
  // At 44100 Hz in 16-bit stereo this gives 4410 * 4 = 17640 bytes; at 192000 Hz with 6 channels
  // of 32 bits, 19200 * 24 = 460800 is cut to 65536.
  batchBytes_ = std::min(kMaxBatchBytes, static_cast<std::size_t>(plan_.sampleRate / 10) * bytesPerFrame_);
  sink_ = std::move(sink);
  return S_OK;
}

void AudioBranch::BeginRun(const RunWindow& window, DeliveryQueue& delivery) {
  StreamBranch::BeginRun(window, delivery);
  // The queue has run or dropped every call of an earlier run.
  batches_.Reclaim();
  // Any batch left half filled by an earlier run belongs to the pool just reclaimed, so the
  // pointer must not be kept.
  filling_ = nullptr;
  // Negative means that no position is known yet, so the first timestamp of the run sets it.
  nextSample_ = -1;
  samplesDelivered_ = 0;
  rejectedPackets_ = 0;
  lastDecodeError_ = 0;
  // A resampler keeps past input for its filter, which must not leak into the new run.
  resampler_.reset();
}

std::int64_t AudioBranch::FirstSampleOf(std::int64_t timestamp, int sampleRate) const {
  // Once anchored, positions are counted from the samples themselves and later timestamps are
  // ignored, so jitter in them opens no gaps or overlaps.
  if (nextSample_ >= 0) return nextSample_;
  if (timestamp == AV_NOPTS_VALUE) return 0;
  // Media time is in units of 100 ns: 5,000,000 at 48000 Hz is sample 24000.
  const std::int64_t first = av_rescale_rnd(MediaTimeOf(timestamp), sampleRate, 10'000'000, AV_ROUND_NEAR_INF);
  // A run from the very start takes every sample the decoder gives. An MP3 whose stated
  // encoder delay and padding are nearly as long as the file has its first decoded frame
  // stamped before the stream's start, yet those samples are all the file holds.
  return window_.start == 0 ? std::max<std::int64_t>(first, 0) : first;
}

HRESULT AudioBranch::HandlePacket(const AVPacket& packet) {
  if (Finished()) return S_OK;
  // Without a sink nothing is decoded, but the packet's time is still followed.
  if (!sink_) {
    FollowPacketTime(packet);
    return S_OK;
  }
  if (!plan_.fromPackets) return DecodeAndDeliver(&packet);

  // Counts whole frames only; bytes of an incomplete frame at the packet's end are not delivered.
  const int count = packet.size / bytesPerFrame_;
  const std::uint8_t* planes[1] = {packet.data};
  const InputShape shape{plan_.sampleFormat, plan_.sampleRate, &plan_.layout};
  return DeliverSamples(FirstSampleOf(packet.pts, plan_.sampleRate), planes, count, shape);
}

// The order follows the data: the decoder's last frames feed the resampler, whose tail feeds the
// batch, which goes out last. If the window's stop was already reached, DeliverSamples has flushed
// both and these steps find nothing to do. The branch is marked finished even after a failure.
HRESULT AudioBranch::Drain() {
  HRESULT result = S_OK;
  // The null packet tells the decoder that the stream has ended, so it gives out the frames it
  // still holds.
  if (sink_ && !Finished() && !plan_.fromPackets) result = DecodeAndDeliver(nullptr);
  if (!Failed(result) && sink_) result = FlushResampler();
  if (!Failed(result) && sink_) result = SendBatch();
  MarkFinished();
  return result;
}

HRESULT AudioBranch::DecodeAndDeliver(const AVPacket* packet) {
  // A packet the decoder rejects is skipped, as players do, and counted.
  if (const int sent = avcodec_send_packet(decoder_.get(), packet); sent < 0 && packet) {
    ++rejectedPackets_;
    lastDecodeError_ = sent;
    return S_OK;
  }
  for (;;) {
    // One packet may yield no frame or several, so frames are taken until the decoder wants more
    // input (EAGAIN) or is drained (EOF). Neither counts as an error.
    const int received = avcodec_receive_frame(decoder_.get(), frame_.get());
    if (received < 0) {
      if (received != AVERROR(EAGAIN) && received != AVERROR_EOF) {
        ++rejectedPackets_;
        lastDecodeError_ = received;
      }
      break;
    }
    const HRESULT result = DeliverFrame(*frame_);
    // The samples have been copied or resampled by now, so the frame can be released before the
    // result is looked at, on success and failure alike.
    av_frame_unref(frame_.get());
    if (Failed(result)) return result;
    if (Finished()) break;
  }
  return S_OK;
}

HRESULT AudioBranch::DeliverFrame(const AVFrame& frame) {
  if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0) return S_OK;
  // The shape comes from the frame, not from the stream's parameters, because a decoder may change
  // format, rate or channels midway.
  const InputShape shape{static_cast<AVSampleFormat>(frame.format), frame.sample_rate, KnownLayout(frame.ch_layout)};
  const std::int64_t first = FirstSampleOf(frame.best_effort_timestamp, frame.sample_rate);
  return DeliverSamples(first, frame.extended_data, frame.nb_samples, shape);
}

// Cuts the samples to the run window and passes on what is left. For a start of 1 s at 48000 Hz,
// 1024 samples from 47500 have from = 48000 and to = 48524, so 500 are skipped and 524 taken.
HRESULT AudioBranch::DeliverSamples(std::int64_t firstSample, const std::uint8_t* const* planes, int count,
                                    const InputShape& shape) {
  // Advances by the full count, also for samples cut below, or the next positions would slip.
  nextSample_ = firstSample + count;
  // Both bounds round up to the first sample at or after the time, so two windows that meet
  // neither share a sample nor lose one.
  const std::int64_t startSample = av_rescale_rnd(window_.start, shape.sampleRate, 10'000'000, AV_ROUND_UP);
  // The open end is a marker, not a time, and must not be rescaled.
  const std::int64_t stopSample = window_.stop == RunWindow::kOpenEnd
                                      ? RunWindow::kOpenEnd
                                      : av_rescale_rnd(window_.stop, shape.sampleRate, 10'000'000, AV_ROUND_UP);
  const std::int64_t from = std::max(firstSample, startSample);
  const std::int64_t to = std::min(firstSample + count, stopSample);
  HRESULT result = S_OK;
  if (from < to) {
    const int skip = static_cast<int>(from - firstSample);
    const int take = static_cast<int>(to - from);
    samplesDelivered_ += take;
    lastSampleTime_ = static_cast<double>(from) / shape.sampleRate;
    if (plan_.fromPackets) {
      const std::uint8_t* data = planes[0] + static_cast<std::size_t>(skip) * bytesPerFrame_;
      result = Emit(lastSampleTime_, data, static_cast<std::size_t>(take) * bytesPerFrame_);
    } else {
      const bool planar = av_sample_fmt_is_planar(shape.sampleFormat);
      const int channels = shape.layout->nb_channels;
      // Planar data has one plane per channel, packed data one for all. Skipping 500 samples of
      // 16-bit stereo moves each planar pointer by 1000 bytes, but the packed one by 2000.
      const std::size_t skipBytes =
          static_cast<std::size_t>(skip) * av_get_bytes_per_sample(shape.sampleFormat) * (planar ? 1 : channels);
      // The pointers are shifted in a copy, as the originals belong to the frame.
      shiftedPlanes_.assign(planes, planes + (planar ? channels : 1));
      for (auto& plane : shiftedPlanes_) plane += skipBytes;
      result = Convert(shiftedPlanes_.data(), take, shape, lastSampleTime_);
    }
  }
  // Stands outside the branch above, so input lying wholly past the stop also ends the run.
  if (!Failed(result) && firstSample + count >= stopSample) {
    result = FlushResampler();
    if (!Failed(result)) result = SendBatch();
    MarkFinished();
  }
  return result;
}

// Gives unnamed channels the usual layout of their count. The result points at the argument or at
// usualLayout_, which a later call with another count overwrites.
const AVChannelLayout* AudioBranch::KnownLayout(const AVChannelLayout& layout) {
  if (layout.order == AV_CHANNEL_ORDER_NATIVE) return &layout;
  if (usualLayout_.nb_channels != layout.nb_channels) {
    av_channel_layout_uninit(&usualLayout_);
    av_channel_layout_default(&usualLayout_, layout.nb_channels);
  }
  return &usualLayout_;
}

bool AudioBranch::NeedsConversion(const InputShape& shape) const {
  // The comparison returns 0 for equal layouts only, so an error from it counts as a difference
  // too.
  return shape.sampleFormat != plan_.sampleFormat || shape.sampleRate != plan_.sampleRate ||
         av_channel_layout_compare(shape.layout, &plan_.layout) != 0;
}

// Returns null when any step fails. `ownMix` supplies the mixing matrix from DownmixMatrix instead
// of leaving it to libswresample, and matters only when the channel count changes.
ResamplerPtr AudioBranch::CreateResampler(const InputShape& shape, bool ownMix) const {
  SwrContext* created = nullptr;
  // FFmpeg 5.1 takes the layouts through non-const pointers but only reads them.
  if (swr_alloc_set_opts2(&created, const_cast<AVChannelLayout*>(&plan_.layout), plan_.sampleFormat, plan_.sampleRate,
                          const_cast<AVChannelLayout*>(shape.layout),
                          shape.sampleFormat, shape.sampleRate, 0, nullptr) < 0)
    return nullptr;
  // Owned from here on, so that the early returns below free it.
  ResamplerPtr resampler(created);
  const int inputChannels = shape.layout->nb_channels;
  // The mix levels and the matrix have to be set before swr_init, which builds the mix from them.
  if (inputChannels != plan_.layout.nb_channels) {
    if (av_opt_set_double(created, "center_mix_level", kDownmixCentreLevel, 0) < 0 ||
        av_opt_set_double(created, "surround_mix_level", kDownmixSurroundLevel, 0) < 0 ||
        av_opt_set_double(created, "lfe_mix_level", kDownmixLfeLevel, 0) < 0 ||
        av_opt_set_double(created, "rematrix_maxval", kDownmixPeak, 0) < 0)
      return nullptr;
    if (ownMix) {
      const std::vector<double> matrix = DownmixMatrix(*shape.layout, plan_.layout.nb_channels);
      if (matrix.empty() || swr_set_matrix(created, matrix.data(), inputChannels) < 0) return nullptr;
    }
  }
  if (swr_init(created) < 0) return nullptr;
  return resampler;
}

// Keeps the present resampler while the input's shape stays the same, since a new one would start
// without the filter's history.
bool AudioBranch::PrepareResampler(const InputShape& shape) {
  if (resampler_ && shape.sampleFormat == resamplerInputFormat_ && shape.sampleRate == resamplerInputRate_ &&
      av_channel_layout_compare(shape.layout, &resamplerInputLayout_) == 0)
    return true;
  // libswresample mixes the layouts it knows; unnamed channels, and names it has no rule for,
  // are mixed by a matrix of our own.
  const bool named = shape.layout->order == AV_CHANNEL_ORDER_NATIVE;
  resampler_ = CreateResampler(shape, !named);
  // Second try for a named layout that libswresample could not mix; with an unchanged count the
  // matrix would not be used, so there is no retry.
  if (!resampler_ && named && shape.layout->nb_channels != plan_.layout.nb_channels)
    resampler_ = CreateResampler(shape, true);
  if (!resampler_) return false;
  resamplerInputFormat_ = shape.sampleFormat;
  resamplerInputRate_ = shape.sampleRate;
  av_channel_layout_uninit(&resamplerInputLayout_);
  // Copied, because the shape's layout may live in a frame that is released after delivery.
  av_channel_layout_copy(&resamplerInputLayout_, shape.layout);
  return true;
}

HRESULT AudioBranch::Convert(const std::uint8_t* const* planes, int count, const InputShape& shape,
                             double sampleTime) {
  if (!NeedsConversion(shape)) {
    // An equal format means packed samples, so the first plane holds all channels.
    return Emit(sampleTime, planes[0], static_cast<std::size_t>(count) * bytesPerFrame_);
  }
  // Skipping what can't be converted would make a silent output that claims to be whole.
  if (!PrepareResampler(shape)) return AVERROR(EINVAL);
  return TakeConverted(planes, count, sampleTime);
}

HRESULT AudioBranch::FlushResampler() {
  if (!resampler_) return S_OK;
  // Null input with a count of 0 makes swr_convert release the filter's tail. The resampler can't
  // go on after that and is dropped.
  const HRESULT result = TakeConverted(nullptr, 0, lastSampleTime_);
  resampler_.reset();
  return result;
}

HRESULT AudioBranch::TakeConverted(const std::uint8_t* const* planes, int count, double sampleTime) {
  // What does not fit one delivery stays in the resampler and is taken in further calls
  // without new input (input stays non-null: null would flush the resampler's tail), so no
  // sample is lost however far the rate rises.
  for (;;) {
    // The estimate leaves out the filter's tail that a flush releases.
    const int estimate = std::max(swr_get_out_samples(resampler_.get(), count), 0);
    // The extra 64 samples leave room for what the estimate misses.
    const int capacity = std::min(estimate + 64, kMaxSamplesPerDelivery);
    // Converted straight into the batch.
    std::uint8_t* out[1] = {BatchRoom(static_cast<std::size_t>(capacity) * bytesPerFrame_)};
    const int produced =
        swr_convert(resampler_.get(), out, capacity, const_cast<const std::uint8_t**>(planes), count);
    if (produced < 0) return E_FAIL;
    if (produced > 0) {
      const HRESULT filled = Filled(sampleTime, static_cast<std::size_t>(produced) * bytesPerFrame_);
      if (Failed(filled)) return filled;
      // A batch begun in a later round is thus stamped with the time of its own first sample.
      sampleTime += static_cast<double>(produced) / plan_.sampleRate;
    }
    // A short result means the resampler has no more to give. If 3,000,000 samples are due, two
    // rounds yield 1,048,576 each and a third the remaining 902,848, which ends the loop.
    if (produced < capacity) return S_OK;
    count = 0;
  }
}

// Returns space behind the bytes in use. The resize may move the buffer, so the pointer holds only
// until the next call, and Filled must then report how many bytes were really written.
std::uint8_t* AudioBranch::BatchRoom(std::size_t bytes) {
  if (!filling_) filling_ = batches_.Take(batchBytes_ + bytes);
  if (filling_->bytes.size() < filling_->used + bytes) filling_->bytes.resize(filling_->used + bytes);
  return filling_->bytes.data() + filling_->used;
}

HRESULT AudioBranch::Filled(double sampleTime, std::size_t bytes) {
  if (filling_->used == 0) filling_->sampleTime = sampleTime;
  filling_->used += bytes;
  // The size is a threshold checked after adding: with 17640 set, 17000 in use and 4096 added, the
  // batch goes out with 21096 bytes.
  return filling_->used >= batchBytes_ ? SendBatch() : S_OK;
}

HRESULT AudioBranch::Emit(double sampleTime, const std::uint8_t* data, std::size_t length) {
  // Copied, since the packet or frame may be gone before the queued call runs.
  std::memcpy(BatchRoom(length), data, length);
  return Filled(sampleTime, length);
}

HRESULT AudioBranch::SendBatch() {
  if (!filling_ || filling_->used == 0) return S_OK;
  PcmBatch* batch = filling_;
  // The batch now belongs to the queued call; clearing the pointer makes BatchRoom take another
  // one.
  filling_ = nullptr;
  // The queue is stopped before the sink is released, so the call may hold it by pointer; two
  // pointers fit std::function without an allocation.
  batch->sink = sink_.get();
  PcmBatchPool* pool = &batches_;
  auto call = [pool, batch] {
    const HRESULT result = batch->sink->BufferCB(batch->sampleTime, batch->bytes.data(), static_cast<long>(batch->used));
    // Given back only after BufferCB has read the bytes, and whatever it returned.
    pool->Give(batch);
    return result;
  };
  const HRESULT queued = delivery_->Push(call, batch->used);
  // A call that was not queued can't give the batch back, so it is done here.
  if (Failed(queued)) batches_.Give(batch);
  return queued;
}

}  // namespace quorvane
