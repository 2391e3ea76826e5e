#pragma once
#include <memory>

#include "engine/ConversionTask.h"
#include "engine/converters/WmProfile.h"

namespace quorvane {

// Converts to Windows Media with a system profile, or the built-in "PROFILE_AV9" when the
// task has none.
class WmaTask : public ConversionTask {
 public:
  std::string Name() const override { return audioOnly ? "WMA" : "WMV"; }
  void Run() override;

  bool audioOnly = false;
  std::shared_ptr<WmProfile> profile;
};

}  // namespace quorvane
