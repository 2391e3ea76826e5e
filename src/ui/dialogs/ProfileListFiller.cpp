/*
 * Receives profiles one at a time and appends each name to the list.
 */
#include "ui/dialogs/ProfileListFiller.h"

#include <QComboBox>

namespace quorvane {

bool ProfileListFiller::OnProfile(const WmProfile& profile) {
  list_.addItem(QString::fromStdString(profile.GetName()));
  return true;
}

}  // namespace quorvane
