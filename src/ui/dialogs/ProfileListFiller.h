#pragma once
#include "engine/converters/WmProfileManager.h"

class QComboBox;

namespace quorvane {

// Adds the name of every profile the profile manager enumerates to a list, in the manager's
// order, so an item's index is the profile's index.
class ProfileListFiller final : public WmProfileManager {
 public:
  explicit ProfileListFiller(QComboBox& list) : list_(list) {}

  bool OnProfile(const WmProfile& profile) override;

 private:
  QComboBox& list_;
};

}  // namespace quorvane
