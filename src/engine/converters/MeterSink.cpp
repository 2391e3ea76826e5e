/*
 * Feeds each buffer to the meter and remembers its time for progress reports.
 */
#include "engine/converters/MeterSink.h"

namespace quorvane {

HRESULT MeterSink::BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) {
  lastSampleTime_ = sampleTimeSeconds;
  feed_.Add(buffer, length);
  return S_OK;
}

}  // namespace quorvane
