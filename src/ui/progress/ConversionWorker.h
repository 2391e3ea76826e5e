#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/BatchNaming.h"
#include "engine/ProgressReceiver.h"
#include "settings/EncoderSettings.h"
#include "ui/progress/BatchView.h"

namespace quorvane {

class ConversionRunner;

// One batch: converts the (source, destination) pairs one after the other through one
// ConversionRunner, settles destinations that already exist, and reports every step, the
// summary and the end to its view. Runs on its own thread; the view serves its calls.
class ConversionWorker {
 public:
  ConversionWorker(std::vector<SourceDestination> pairs, const EncoderSettings& settings, BatchView& view,
                   ProgressReceiver& receiver);

  void Run();

 private:
  // The name to write for a destination that exists, or nothing when the user cancelled.
  std::optional<std::string> SettleExisting(const std::string& destination);
  bool Convert(ConversionRunner& runner, const SourceDestination& pair, const RangeTexts& range);

  std::vector<SourceDestination> pairs_;
  EncoderSettings settings_;
  BatchView& view_;
  ProgressReceiver& receiver_;
  bool autoRename_ = true;
  bool remember_ = false;
};

}  // namespace quorvane
