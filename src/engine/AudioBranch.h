#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/MediaSinks.h"
#include "media/MediaType.h"
#include "engine/PcmBatchPool.h"
#include "engine/StreamBranch.h"

namespace quorvane {

// An audio stream's branch. Little-endian PCM is handed on as it is in the file when the sink
// takes its sample format; every other codec is decoded and delivered in the sample format
// the sink asks for, at the stream's rate and channel count, or converted to the rate and
// channel count that the sink fixes. Only the samples of the run's window reach the sink.
class AudioBranch : public StreamBranch {
 public:
  AudioBranch(AVStream* stream, CodecContextPtr decoder, std::int64_t originTime);
  ~AudioBranch() override;

  // Why this stream's audio can't reach a sink with this request; empty when it can.
  std::string Refusal(const AudioRequest& request) const;
  // The type a sink with this request will receive.
  HRESULT ConnectionType(const AudioRequest& request, MediaType& type) const;
  HRESULT Connect(std::shared_ptr<AudioSink> sink);
  // "downmixed 5.1 to stereo" when a sink with this request gets fewer channels than a
  // source of more than two has; empty otherwise.
  std::string DownmixNote(const AudioRequest& request) const;

  void BeginRun(const RunWindow& window, DeliveryQueue& delivery) override;
  HRESULT HandlePacket(const AVPacket& packet) override;
  HRESULT Drain() override;
  void ReleaseSink() override { sink_.reset(); }

  // What the last run decoded: samples handed to the sink, packets the decoder rejected (they
  // are skipped) and the decoder's last error, 0 when it reported none.
  std::int64_t SamplesDelivered() const { return samplesDelivered_; }
  int RejectedPackets() const { return rejectedPackets_; }
  int LastDecodeError() const { return lastDecodeError_; }

 private:
  struct Delivery {
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_S16;
    int sampleRate = 0;
    AVChannelLayout layout{};
    bool fromPackets = false;  // the file's own PCM, not decoded
    bool downmix = false;      // more channels than the sink carries, mixed to stereo
    MediaType type;
  };
  struct InputShape {
    AVSampleFormat sampleFormat;
    int sampleRate;
    const AVChannelLayout* layout;
  };

  std::optional<Delivery> PlanDelivery(const AudioRequest& request) const;
  HRESULT DecodeAndDeliver(const AVPacket* packet);
  HRESULT DeliverFrame(const AVFrame& frame);
  // Hands the part of [firstSample, firstSample + count) that lies in the window to the sink.
  HRESULT DeliverSamples(std::int64_t firstSample, const std::uint8_t* const* planes, int count,
                         const InputShape& shape);
  HRESULT Convert(const std::uint8_t* const* planes, int count, const InputShape& shape, double sampleTime);
  HRESULT FlushResampler();
  // Takes everything the resampler makes of the input, in deliveries of bounded size.
  HRESULT TakeConverted(const std::uint8_t* const* planes, int count, double sampleTime);
  // PCM is collected into batches, so the delivery thread gets few, large buffers. BatchRoom
  // gives room for `bytes` more bytes in the batch being filled; Filled counts what was put
  // there and hands the batch on once it is full.
  std::uint8_t* BatchRoom(std::size_t bytes);
  HRESULT Filled(double sampleTime, std::size_t bytes);
  HRESULT Emit(double sampleTime, const std::uint8_t* data, std::size_t length);
  HRESULT SendBatch();
  bool NeedsConversion(const InputShape& shape) const;
  bool PrepareResampler(const InputShape& shape);
  // A resampler from `shape` to the plan; `ownMix` gives it our DownmixMatrix rather than
  // libswresample's own. Empty when it can't be made.
  ResamplerPtr CreateResampler(const InputShape& shape, bool ownMix) const;
  // The frame's layout, or the usual layout of its channel count when the source names none,
  // so that a downmix knows which channel is which.
  const AVChannelLayout* KnownLayout(const AVChannelLayout& layout);
  std::int64_t FirstSampleOf(std::int64_t timestamp, int sampleRate) const;

  std::shared_ptr<AudioSink> sink_;
  Delivery plan_;
  int bytesPerFrame_ = 0;
  FramePtr frame_;
  ResamplerPtr resampler_;
  AVSampleFormat resamplerInputFormat_ = AV_SAMPLE_FMT_NONE;
  int resamplerInputRate_ = 0;
  AVChannelLayout resamplerInputLayout_{};
  AVChannelLayout usualLayout_{};
  std::vector<const std::uint8_t*> shiftedPlanes_;
  std::int64_t nextSample_ = -1;  // at the input rate; -1 until the first frame of a run
  std::int64_t samplesDelivered_ = 0;
  int rejectedPackets_ = 0;
  int lastDecodeError_ = 0;
  double lastSampleTime_ = 0;
  PcmBatchPool batches_;
  PcmBatch* filling_ = nullptr;
  std::size_t batchBytes_ = 0;
};

}  // namespace quorvane
