/*
 * Converts interleaved PCM with libswresample into an encoder's sample format, rate and layout.
 * Open must succeed before any conversion, and it needs an encoder whose format, rate and layout
 * are already set. Convert runs ConvertUnqueued and appends its result to the queue, from which
 * the caller reads frames. The output buffers are shared by both and reused, so each call replaces
 * the samples of the one before.
 */
#include "writers/EncoderInput.h"

#include <new>

namespace quorvane {

WriterStatus EncoderInput::Failure(WriterStatus result, const std::string& what, int error) {
  problem_ = what + ": " + AvErrorText(error);
  return result;
}

WriterStatus EncoderInput::Open(const PcmShape& input, AVCodecContext& encoder, int frameSize) {
  // The copy is kept because later calls need the source's channel count and its packed24 flag.
  input_ = input;
  sampleFormat_ = encoder.sample_fmt;
  channels_ = encoder.ch_layout.nb_channels;
  problem_.clear();
  SwrContext* converter = nullptr;
  if (const int error = swr_alloc_set_opts2(&converter, &encoder.ch_layout, encoder.sample_fmt, encoder.sample_rate,
                                            &input_.layout, input_.sampleFormat, input_.sampleRate, 0, nullptr);
      error < 0)
    return Failure(WriterStatus::EncoderInitFailed, "the audio can't be converted for the encoder", error);
  converter_.reset(converter);
  if (const int error = swr_init(converter_.get()); error < 0)
    return Failure(WriterStatus::EncoderInitFailed, "the audio can't be converted for the encoder", error);
  // Twice the frame size is only a starting capacity, as av_audio_fifo_write enlarges the queue
  // when needed.
  queue_.reset(av_audio_fifo_alloc(encoder.sample_fmt, channels_, 2 * frameSize));
  return queue_ ? WriterStatus::Ok : WriterStatus::NoOutputBuffer;
}

WriterStatus EncoderInput::Convert(const std::uint8_t* bytes, int frames) {
  const WriterStatus result = ConvertUnqueued(bytes, frames);
  // A success without samples is normal, for instance while the resampler is still filling up, and
  // leaves nothing to queue.
  if (Failed(result) || convertedFrames_ == 0) return result;
  const auto made = static_cast<int>(convertedFrames_);
  if (av_audio_fifo_write(queue_.get(), reinterpret_cast<void**>(convertedPlanes_.data()), made) < made)
    return WriterStatus::NoOutputBuffer;
  return WriterStatus::Ok;
}

WriterStatus EncoderInput::ConvertUnqueued(const std::uint8_t* bytes, int frames) {
  // Reset first, so that a failed or empty conversion doesn't leave the previous count standing.
  convertedFrames_ = 0;
  const std::uint8_t* source = bytes;
  // FFmpeg has no packed 24-bit sample format, so each little-endian triple is moved to the top of
  // 32 bits: 56 34 12 becomes 0x12345600. The sign bit lands in bit 31, which makes a separate
  // sign extension unnecessary.
  if (bytes && input_.packed24) {
    const auto samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(input_.Channels());
    widened_.resize(samples);
    for (std::size_t i = 0; i < samples; ++i) {
      const std::uint8_t* sample = bytes + 3 * i;
      widened_[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(sample[0]) << 8 |
                                              static_cast<std::uint32_t>(sample[1]) << 16 |
                                              static_cast<std::uint32_t>(sample[2]) << 24);
    }
    source = reinterpret_cast<const std::uint8_t*>(widened_.data());
  }
  // An upper bound that includes samples the converter still holds from earlier calls, so the
  // output can exceed what `frames` alone would give.
  const int room = swr_get_out_samples(converter_.get(), frames);
  if (room < 0) return Failure(WriterStatus::EncodeFailed, "converting the audio failed", room);
  if (room == 0) return WriterStatus::Ok;
  const bool planar = av_sample_fmt_is_planar(sampleFormat_) != 0;
  const int planeCount = planar ? channels_ : 1;
  // With room for 1000 stereo float samples, a planar format needs two planes of 4000 bytes and an
  // interleaved one a single plane of 8000.
  const auto planeBytes = static_cast<std::size_t>(room) *
                          static_cast<std::size_t>(av_get_bytes_per_sample(sampleFormat_)) *
                          static_cast<std::size_t>(planar ? 1 : channels_);
  try {
    converted_.resize(planeBytes * static_cast<std::size_t>(planeCount));
    convertedPlanes_.resize(static_cast<std::size_t>(planeCount));
  } catch (const std::bad_alloc&) {
    return WriterStatus::NoOutputBuffer;
  }
  // Set anew on each call, since the resize may have moved the buffer. Planes lie planeBytes
  // apart, a distance based on room and not on the samples actually made.
  for (int plane = 0; plane < planeCount; ++plane)
    convertedPlanes_[static_cast<std::size_t>(plane)] = converted_.data() + planeBytes * static_cast<std::size_t>(plane);
  const std::uint8_t* sourcePlanes[1] = {source};
  // A null source with 0 frames makes the converter give out its remaining samples.
  const int made = swr_convert(converter_.get(), convertedPlanes_.data(), room, source ? sourcePlanes : nullptr,
                               source ? frames : 0);
  if (made < 0) return Failure(WriterStatus::EncodeFailed, "converting the audio failed", made);
  convertedFrames_ = static_cast<std::size_t>(made);
  return WriterStatus::Ok;
}

// problem_ is kept, so the reason for a failure can still be read afterwards; the next Open clears
// it.
void EncoderInput::Release() {
  converter_.reset();
  queue_.reset();
  widened_ = {};
  converted_ = {};
  convertedPlanes_ = {};
  convertedFrames_ = 0;
}

}  // namespace quorvane
