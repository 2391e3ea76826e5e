/*
 * Turns one stretch of PCM into the MP3 frames that belong to it, so that the results of several
 * stretches can be joined. Encode runs a new LAME instance over the PCM, collects all its output
 * in memory, then lets KeepFrames cut away the placeholder, the preroll frames and any surplus at
 * the end. Nothing is carried from one call to the next, so segments can be encoded in any order.
 */
#include "writers/Mp3SegmentEncoder.h"

#include <lame/lame.h>

#include <algorithm>

#include "writers/LameEncoderSetup.h"
#include "writers/Mp3InfoFrame.h"

namespace quorvane {
namespace {

// Samples per channel handed to LAME in one call.
constexpr std::size_t kSamplesPerCall = 4608;

// Splits LAME's output into frames: the frames before `first` are dropped, at most `count`
// are kept (all when `count` is zero). Fails on bytes that are not whole frames.
bool KeepFrames(const std::vector<std::uint8_t>& stream, std::size_t first, std::size_t count,
                std::vector<std::uint8_t>& kept) {
  std::size_t at = 0;
  std::size_t index = 0;
  // Both ends start at the end of the stream, so a stream that ends before frame `first` keeps
  // nothing, and one without a stop frame keeps all up to its end.
  std::size_t keptStart = stream.size();
  std::size_t keptEnd = stream.size();
  while (at < stream.size()) {
    if (index == first) keptStart = at;
    // With `first` 1 and `count` 3, frames 1 to 3 are kept and the walk stops at the start of
    // frame 4. Bytes from there on are not checked.
    if (count > 0 && index == first + count) {
      keptEnd = at;
      break;
    }
    const std::size_t length = at + 4 <= stream.size() ? Mp3FrameLength(&stream[at]) : 0;
    if (length == 0 || at + length > stream.size()) return false;
    at += length;
    ++index;
  }
  // Too few frames is a failure, as the joined stream would otherwise have a gap.
  if (count > 0 && index < first + count) return false;
  kept.assign(stream.begin() + static_cast<std::ptrdiff_t>(std::min(keptStart, keptEnd)),
              stream.begin() + static_cast<std::ptrdiff_t>(keptEnd));
  return true;
}

}  // namespace

Mp3SegmentEncoder::Mp3SegmentEncoder(const Mp3EncoderSettings& settings, const WaveFormat& input,
                                     LameSamples samples, std::int32_t outputRate)
    : settings_(settings), input_(input), samples_(samples), outputRate_(outputRate) {}

EncodedSegment Mp3SegmentEncoder::Encode(const Mp3Segment& segment) const {
  EncodedSegment encoded;
  const LameEncoder encoder = CreateLameEncoder(settings_, input_, outputRate_);
  if (!encoder) {
    encoded.result = WriterStatus::EncoderInitFailed;
    return encoded;
  }
  // 16-bit stereo gives 4 bytes. The division drops an incomplete sample frame at the end of the
  // PCM.
  const std::size_t bytesPerFrame = static_cast<std::size_t>(input_.channels) * (input_.bitsPerSample / 8);
  const std::size_t sampleFrames = segment.pcm.size() / bytesPerFrame;
  std::vector<std::uint8_t> stream;
  // Sized for a full call, so the shorter last one fits too; the flush uses the same buffer.
  std::vector<std::uint8_t> buffer(LameOutputBound(kSamplesPerCall, input_.samplesPerSec, outputRate_));
  std::vector<float> limited;
  for (std::size_t done = 0; done < sampleFrames;) {
    const std::size_t count = std::min(kSamplesPerCall, sampleFrames - done);
    const int produced =
        LameEncodeInterleaved(encoder.get(), samples_, input_.channels, segment.pcm.data() + done * bytesPerFrame,
                              static_cast<int>(count), buffer.data(), static_cast<int>(buffer.size()), limited);
    if (produced < 0) {
      encoded.result = WriterStatus::EncodeFailed;
      return encoded;
    }
    stream.insert(stream.end(), buffer.begin(), buffer.begin() + produced);
    done += count;
  }
  // Without a flush, LAME still holds back its latest input. A segment that isn't the last
  // therefore needs PCM beyond its kept frames, or KeepFrames finds too few and the segment fails.
  if (segment.last) {
    const int produced = lame_encode_flush(encoder.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (produced < 0) {
      encoded.result = WriterStatus::FlushFailed;
      return encoded;
    }
    stream.insert(stream.end(), buffer.begin(), buffer.begin() + produced);
  }

  // With variable bitrate the encoder starts its output with a placeholder for its Info frame.
  const bool hasPlaceholder = settings_.Method != 1 && lame_get_bWriteVbrTag(encoder.get()) != 0;
  // The encoder of every segment emits a placeholder, but the file needs one, so only segment 0
  // saves it. The Info frame is fetched after the encoding because LAME fills it from the frames
  // it has made.
  if (hasPlaceholder && segment.index == 0) {
    const std::size_t length = stream.size() >= 4 ? Mp3FrameLength(stream.data()) : 0;
    if (length == 0 || length > stream.size()) {
      encoded.result = WriterStatus::EncodeFailed;
      return encoded;
    }
    encoded.placeholder.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(length));
    encoded.infoTemplate = LameInfoFrame(encoder.get());
  }
  // The placeholder counts as a frame in the output: 10 preroll frames drop 11 with variable
  // bitrate. `frames` is filled only when KeepFrames succeeds.
  const std::size_t dropped = segment.prerollFrames + (hasPlaceholder ? 1 : 0);
  if (!KeepFrames(stream, dropped, segment.last ? 0 : segment.keptFrames, encoded.frames)) {
    encoded.result = WriterStatus::EncodeFailed;
  }
  return encoded;
}

}  // namespace quorvane
