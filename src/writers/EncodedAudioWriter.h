#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/FFmpegHandles.h"
#include "writers/AudioFileWriter.h"
#include "writers/EncodedFormat.h"
#include "writers/EncoderInput.h"
#include "media/PcmShape.h"

namespace quorvane {

// Encodes one stream of PCM with an FFmpeg encoder into an FFmpeg container (Ogg Vorbis,
// FLAC, Opus, M4A), as its EncodedFormat says. Takes any PCM the graph delivers (8-bit
// unsigned, 16/24/32-bit signed, 32/64-bit float, 1..8 channels) and converts it to the
// encoder's sample format, rate and channel layout. The container is written through the
// writer's own output stream, so write failures keep the system's words. Close encodes what
// is left, drains the encoder and writes the container's trailer. The container holds no tags:
// those are added once the file is complete.
class EncodedAudioWriter : public AudioFileWriter {
 public:
  // The most channels the encoders take, each in its own place.
  static constexpr int kMaxChannels = 8;

  explicit EncodedAudioWriter(EncodedFormat format);
  ~EncodedAudioWriter() override;

  bool AcceptsFormat(const MediaType& type) const override;
  // Sets up the encoder and the container, then makes the file and writes the container's
  // header. A source the encoder can't take fails before any file is made, with the reason.
  WriterStatus Open(const MediaType& type) override;
  // Once an encode or a write has failed, every later Write and Close report it.
  WriterStatus Write(const std::uint8_t* bytes, std::uint32_t count) override;
  WriterStatus Close() override;

 private:
  WriterStatus SetUpEncoder();
  WriterStatus SetUpConversion();
  WriterStatus StartContainer();
  // Converts whole frames of source PCM (none: the converter's tail) into the queue.
  WriterStatus Convert(const std::uint8_t* bytes, int frames);
  // Encodes the queued samples in the encoder's frame size; with `all`, also the short rest.
  WriterStatus EncodeQueued(bool all);
  // Hands a frame to the encoder (null drains it) and writes every packet it gives.
  WriterStatus Encode(const AVFrame* frame);
  WriterStatus Failure(WriterStatus result, const std::string& what, int error);
  // Releases the container, the stream and the file after a failed Open.
  WriterStatus Abandon(WriterStatus result);
  void Release();

  static int WriteToOutput(void* opaque, std::uint8_t* bytes, int size);
  static std::int64_t SeekInOutput(void* opaque, std::int64_t offset, int whence);

  EncodedFormat format_;
  PcmShape input_;
  CodecContextPtr encoder_;
  OutputFormatContextPtr container_;
  AVStream* stream_ = nullptr;
  CustomIoContextPtr io_;
  EncoderInput conversion_;
  FramePtr frame_;
  PacketPtr packet_;
  int frameSize_ = 0;
  std::int64_t nextPts_ = 0;
  bool headerWritten_ = false;
  WriterStatus streamFailure_ = WriterStatus::Ok;
};

}  // namespace quorvane
