/*
 * Configures the inherited segment writer for Opus and decides which streams it takes; the
 * encoding itself is the base class's.
 */
#include "writers/ParallelOpusWriter.h"

#include "media/PcmShape.h"

namespace quorvane {

ParallelOpusWriter::ParallelOpusWriter(EncodedFormat format, unsigned instances, std::size_t prerollFrames)
    : ParallelEncodedWriter(std::move(format), instances, prerollFrames, false) {}

// Stops the instances while the object is still whole, before its base is destroyed.
ParallelOpusWriter::~ParallelOpusWriter() { StopInstances(); }

bool ParallelOpusWriter::Suits(const EncodedFormat& format, const MediaType& type) {
  constexpr int kMostChannels = 2;
  const auto shape = ReadPcmShape(type);
  // An unreadable PCM type yields no shape, so it is refused before its channels are read.
  return format.encoderName == "libopus" && format.setups.size() == 1 && shape && shape->Channels() <= kMostChannels;
}

}  // namespace quorvane
