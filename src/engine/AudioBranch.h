#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/MediaSinks.h"
#include "engine/MediaType.h"
#include "engine/StreamBranch.h"

namespace quorvane {

// An audio stream's branch. Little-endian PCM is handed on as it is in the file; every
// other codec is decoded to 16-bit PCM at the stream's rate and channel count, or converted
// to the rate and channel count that the sink fixes. Only the samples of the run's window
// reach the sink.
class AudioBranch : public StreamBranch {
 public:
  AudioBranch(AVStream* stream, CodecContextPtr decoder, std::int64_t originTime);
  ~AudioBranch() override;

  // Why this stream's audio can't reach a sink with this request; empty when it can.
  std::string Refusal(const AudioRequest& request) const;
  // The type a sink with this request will receive.
  HRESULT ConnectionType(const AudioRequest& request, MediaType& type) const;
  HRESULT Connect(std::shared_ptr<AudioSink> sink);

  void BeginRun(const RunWindow& window, DeliveryQueue& delivery) override;
  HRESULT HandlePacket(const AVPacket& packet) override;
  HRESULT Drain() override;
  void ReleaseSink() override { sink_.reset(); }

 private:
  struct Delivery {
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_S16;
    int sampleRate = 0;
    AVChannelLayout layout{};
    bool fromPackets = false;  // the file's own PCM, not decoded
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
  // Collects PCM into batches, so the delivery thread gets few, large buffers.
  HRESULT Emit(double sampleTime, const std::uint8_t* data, std::size_t length);
  HRESULT SendBatch();
  bool NeedsConversion(const InputShape& shape) const;
  bool PrepareResampler(const InputShape& shape);
  std::int64_t FirstSampleOf(std::int64_t timestamp, int sampleRate) const;

  std::shared_ptr<AudioSink> sink_;
  Delivery plan_;
  int bytesPerFrame_ = 0;
  FramePtr frame_;
  ResamplerPtr resampler_;
  AVSampleFormat resamplerInputFormat_ = AV_SAMPLE_FMT_NONE;
  int resamplerInputRate_ = 0;
  AVChannelLayout resamplerInputLayout_{};
  std::vector<std::uint8_t> converted_;
  std::vector<const std::uint8_t*> shiftedPlanes_;
  std::int64_t nextSample_ = -1;  // at the input rate; -1 until the first frame of a run
  double lastSampleTime_ = 0;
  std::vector<std::uint8_t> batch_;
  std::size_t batchBytes_ = 0;
  double batchTime_ = 0;
};

}  // namespace quorvane
