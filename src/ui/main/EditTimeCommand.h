#pragma once

class QWidget;

namespace quorvane {

class MediaListCtrl;
struct EncoderSettings;

// Edit Time: previews the first selected row's file in the Edit Time dialog, always on the whole
// file, and after OK writes the chosen range into that file's BeginTime and EndTime cells.
// Nothing selected or Cancel: nothing changes.
void OnEditTime(MediaListCtrl& list, EncoderSettings& settings, QWidget* parent);

}  // namespace quorvane
