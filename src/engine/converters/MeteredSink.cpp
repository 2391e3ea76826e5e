/*
 * Measures each PCM buffer, then hands the same buffer on and returns the next sink's result.
 */
#include "engine/converters/MeteredSink.h"

namespace quorvane {

HRESULT MeteredSink::BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) {
  feed_.Add(buffer, length);
  return next_->BufferCB(sampleTimeSeconds, buffer, length);
}

}  // namespace quorvane
