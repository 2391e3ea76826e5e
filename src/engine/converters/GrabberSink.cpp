#include "engine/converters/GrabberSink.h"

namespace quorvane {

GrabberSink::GrabberSink(std::unique_ptr<AudioFileWriter> writer, const AudioRequest& request,
                         std::shared_ptr<OutputFailure> failure)
    : writer_(std::move(writer)), request_(request), failure_(std::move(failure)) {}

GrabberSink::~GrabberSink() {
  if (!writer_) return;
  const HRESULT closed = writer_->Close();
  if (Failed(closed)) failure_->RecordProblem(writer_->OutputProblem());
  failure_->Record(closed);
}

HRESULT GrabberSink::BufferCB(double sampleTimeSeconds, const std::uint8_t* buffer, long length) {
  lastSampleTime_ = sampleTimeSeconds;
  const HRESULT written = writer_->Write(buffer, static_cast<std::uint32_t>(length));
  // A lost write fails the file; the graph stops feeding it.
  if (Failed(written)) failure_->RecordProblem(writer_->OutputProblem());
  failure_->Record(written);
  return written;
}

}  // namespace quorvane
