#include "writers/LameMp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "writers/EncoderTrace.h"
#include "writers/LameEncoderSetup.h"

namespace quorvane {

WriterStatus LameMp3Writer::Open(const MediaType& type) {
  if (!AcceptsFormat(type)) return WriterStatus::FormatNotAccepted;
  const WaveFormat input = *ReadWaveFormat(type);
  TraceRates(input.samplesPerSec);

  // Everything that can fail without touching the disk comes first, so a refused Open leaves
  // no file behind.
  LameEncoder encoder;
  const auto outputRate = OutputSampleRate(Settings(), input.samplesPerSec);
  if (outputRate && input.samplesPerSec > 0) encoder = CreateLameEncoder(Settings(), input, *outputRate);
  EncoderTrace(std::to_string(Settings().Bitrate));
  if (!encoder) return WriterStatus::EncoderInitFailed;

  // The encoder reports its chunk as frame size × channels samples, and the chunk holds that
  // many samples for each channel: two MP3 frames' worth of stereo input per call.
  const auto samplesPerChunk = static_cast<std::size_t>(lame_get_framesize(encoder.get())) * input.channels;
  const std::size_t bytesPerSample = input.bitsPerSample / 8;
  try {
    chunk_.assign(samplesPerChunk * input.channels * bytesPerSample, 0);
    mp3Buffer_.assign(LameOutputBound(samplesPerChunk, input.samplesPerSec, *outputRate), 0);
  } catch (const std::bad_alloc&) {
    return WriterStatus::NoOutputBuffer;
  }
  if (Failed(CreateOutputFile())) return WriterStatus::CreateFailed;
  AudioFileWriter::Open(type);
  encoder_ = std::move(encoder);
  samples_ = *LameSamplesOf(type);
  channels_ = input.channels;
  bytesPerSample_ = bytesPerSample;
  chunkBytes_ = chunk_.size();
  chunkFill_ = 0;
  streamFailure_ = WriterStatus::Ok;
  return WriterStatus::Ok;
}

WriterStatus LameMp3Writer::Write(const std::uint8_t* bytes, std::uint32_t count) {
  if (Failed(streamFailure_)) return streamFailure_;
  if (!encoder_) return WriterStatus::WriteFailed;
  // Whole chunks are encoded where they lie when the samples there are aligned for their
  // type, as the graph's buffers are; the rest goes through the chunk buffer.
  const auto aligned = [this](const std::uint8_t* at) {
    return reinterpret_cast<std::uintptr_t>(at) % bytesPerSample_ == 0;
  };
  while (count > 0) {
    if (chunkFill_ == 0 && count >= chunkBytes_ && aligned(bytes)) {
      const WriterStatus encoded = EncodeChunk(bytes, chunkBytes_);
      if (Failed(encoded)) return streamFailure_ = encoded;
      bytes += chunkBytes_;
      count -= static_cast<std::uint32_t>(chunkBytes_);
      continue;
    }
    const std::size_t taken = std::min<std::size_t>(chunkBytes_ - chunkFill_, count);
    std::memcpy(chunk_.data() + chunkFill_, bytes, taken);
    chunkFill_ += taken;
    bytes += taken;
    count -= static_cast<std::uint32_t>(taken);
    if (chunkFill_ == chunkBytes_) {
      const WriterStatus encoded = EncodeChunk(chunk_.data(), chunkFill_);
      if (Failed(encoded)) return streamFailure_ = encoded;
      chunkFill_ = 0;
    }
  }
  return WriterStatus::Ok;
}

WriterStatus LameMp3Writer::EncodeChunk(const std::uint8_t* pcm, std::size_t byteCount) {
  // A trailing partial sample frame of the last chunk can't be encoded and is dropped.
  const auto frames = static_cast<int>(byteCount / bytesPerSample_ / channels_);
  const auto room = static_cast<int>(mp3Buffer_.size());
  trace_.AddChunk();
  const int produced =
      LameEncodeInterleaved(encoder_.get(), samples_, channels_, pcm, frames, mp3Buffer_.data(), room, limited_);
  if (produced < 0) {
    encoder_.reset();
    return WriterStatus::EncodeFailed;
  }
  return WriteBytes(mp3Buffer_.data(), static_cast<std::size_t>(produced));
}

WriterStatus LameMp3Writer::FlushEncoder() {
  const int produced = lame_encode_flush(encoder_.get(), mp3Buffer_.data(), static_cast<int>(mp3Buffer_.size()));
  if (produced < 0) return WriterStatus::FlushFailed;
  return WriteBytes(mp3Buffer_.data(), static_cast<std::size_t>(produced));
}

WriterStatus LameMp3Writer::Close() {
  if (!StoredMediaType()) return AudioFileWriter::Close();
  // After a failed encode the encoder is gone, and after a failed write the file has lost
  // data: then nothing more is encoded, but the tag is still appended and the file closed,
  // so that what reached the disk is a well-formed MP3 file. Close reports the failure.
  WriterStatus result = streamFailure_;
  if (!Failed(result) && chunkFill_ > 0) result = EncodeChunk(chunk_.data(), chunkFill_);
  trace_.Flush();
  if (!Failed(result)) result = FlushEncoder();
  const std::vector<std::uint8_t> infoFrame =
      !Failed(result) && IsVariableBitrate() ? LameInfoFrame(encoder_.get()) : std::vector<std::uint8_t>();
  encoder_.reset();
  chunk_ = {};
  mp3Buffer_ = {};
  chunkBytes_ = 0;
  chunkFill_ = 0;
  return FinishMp3File(result, infoFrame);
}

}  // namespace quorvane
