/*
 * Passes PCM through an optional gain and an optional meter feed to the file writer, and records
 * write and close failures in the shared WriterFailure.
 */
#include "engine/converters/GrabberSink.h"

namespace quorvane {

GrabberSink::GrabberSink(std::unique_ptr<AudioFileWriter> writer, const AudioRequest& request,
                         std::shared_ptr<WriterFailure> failure)
    : writer_(std::move(writer)), request_(request), failure_(std::move(failure)) {}

GrabberSink::~GrabberSink() {
  if (!writer_) return;
  const WriterStatus closed = writer_->Close();
  // A destructor can't return the status, so a failed close is known only through failure_.
  if (Failed(closed)) failure_->Record(closed, writer_->OutputProblem());
}

HRESULT GrabberSink::BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) {
  lastSampleTime_ = sampleTimeSeconds;
  // Gain comes first, so that the meter hears exactly what is written.
  if (gain_) buffer = gain_->Apply(buffer, length);
  if (feed_) feed_->Add(buffer, length);
  const WriterStatus written = writer_->Write(buffer, static_cast<std::uint32_t>(length));
  if (!Failed(written)) return S_OK;
  // A lost write fails the file; the graph stops feeding it.
  failure_->Record(written, writer_->OutputProblem());
  return E_FAIL;
}

}  // namespace quorvane
