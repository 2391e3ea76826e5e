#pragma once

namespace quorvane {

class Converter;

// Where a task's converter reports: the batch's progress display.
class ProgressReceiver {
 public:
  virtual ~ProgressReceiver() = default;
  // A new file starts.
  virtual void ResetProgress() = 0;
  // The running file's percentage (-1 when unknown). False asks the converter to stop.
  virtual bool ReportProgress(double percent, const Converter& converter) = 0;
};

}  // namespace quorvane
