/*
 * Fills the bitrate lists and restores a stored choice in a list, which works only once its items
 * are there.
 */
#include "ui/dialogs/OptionLists.h"

#include <QComboBox>

#include "settings/EncoderSettings.h"

namespace quorvane {

void AddBitrateItems(QComboBox& list) {
  for (int kbps : kBitratesKbps) list.addItem(QStringLiteral("%1 kbps").arg(kbps));
}

void SelectStoredIndex(QComboBox& list, int index) { list.setCurrentIndex(index >= 0 && index < list.count() ? index : -1); }

}  // namespace quorvane
