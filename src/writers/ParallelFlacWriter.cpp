#include "writers/ParallelFlacWriter.h"

#include <algorithm>
#include <cstring>

#include "writers/FlacFrames.h"

namespace quorvane {
namespace {

// An encoder's packet has AV_INPUT_BUFFER_PADDING_SIZE bytes past its data: room enough for a
// frame number that takes more bytes than the encoder's own.
static_assert(kFlacRenumberGrowth <= AV_INPUT_BUFFER_PADDING_SIZE);

bool RenumberFrame(AVPacket& packet, std::uint64_t number) {
  if (av_packet_make_writable(&packet) < 0) return false;
  const std::size_t size = RenumberFlacFrame(packet.data, static_cast<std::size_t>(packet.size), number);
  if (size == 0) return false;
  packet.size = static_cast<int>(size);
  // The padding is zeros, as FFmpeg keeps it, past a frame that has shrunk too.
  std::memset(packet.data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE - kFlacRenumberGrowth);
  return true;
}

}  // namespace

ParallelFlacWriter::ParallelFlacWriter(EncodedFormat format, unsigned instances)
    : ParallelEncodedWriter(std::move(format), instances, 0, true) {}

ParallelFlacWriter::~ParallelFlacWriter() { StopInstances(); }

bool ParallelFlacWriter::Suits(const EncodedFormat& format) {
  return format.encoderName == "flac" && format.muxerName == "flac" && format.setups.size() == 1;
}

WriterStatus ParallelFlacWriter::Open(const MediaType& type) {
  const WriterStatus result = ParallelEncodedWriter::Open(type);
  if (Failed(result)) return result;
  blockSize_ = StreamEncoder().frame_size;
  streamInfo_.emplace(StreamEncoder().bits_per_raw_sample);
  return result;
}

EncodedPackets ParallelFlacWriter::EncodeSegment(const SegmentEncoder& encoder, const EncoderSegment& segment,
                                                 CodecContextPtr& kept) const {
  EncodedPackets encoded = encoder.Encode(segment, kept);
  if (Failed(encoded.result)) return encoded;
  // Each encoder numbers its frames as it counts them; every frame but the stream's last is whole.
  for (const PacketPtr& packet : encoded.packets) {
    if (!RenumberFrame(*packet, static_cast<std::uint64_t>(packet->pts / blockSize_))) {
      encoded.result = WriterStatus::EncodeFailed;
      encoded.problem = "the " + Format().displayName + " encoder gave a frame that can't be read";
      return encoded;
    }
  }
  return encoded;
}

void ParallelFlacWriter::SawSamples(const std::uint8_t* samples, std::size_t count) {
  streamInfo_->AddSamples(samples, count);
}

void ParallelFlacWriter::SawPacket(std::size_t bytes) { streamInfo_->AddFrame(bytes); }

WriterStatus ParallelFlacWriter::FinishStream() {
  // The last segment's encoder ended its stream with a packet whose side data is its STREAMINFO:
  // the whole stream's figures are put into it, and the rest are the stream's settings.
  AVPacket* end = StreamEndPacket();
  std::size_t size = 0;
  std::uint8_t* info = end ? av_packet_get_side_data(end, AV_PKT_DATA_NEW_EXTRADATA, &size) : nullptr;
  if (!info) {
    NoteProblem("the " + Format().displayName + " encoder gave no STREAMINFO");
    return WriterStatus::EncodeFailed;
  }
  const std::vector<std::uint8_t> whole = streamInfo_->Build(std::vector<std::uint8_t>(info, info + size), SampleFrames());
  std::memcpy(info, whole.data(), std::min(size, whole.size()));
  // As the encoder ends a stream: an empty packet whose side data is the final STREAMINFO,
  // which the muxer writes over the header's at the end.
  return WriteEndPacket(*end);
}

}  // namespace quorvane
