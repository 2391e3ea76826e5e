#pragma once

class QComboBox;

namespace quorvane {

// Fills a list with the 14 bitrate items, "32 kbps" to "320 kbps"; an item's index is its
// bitrate index.
void AddBitrateItems(QComboBox& list);

// Selects the item of a stored index; an index without an item leaves the list without a
// selection (read back as -1).
void SelectStoredIndex(QComboBox& list, int index);

}  // namespace quorvane
