#pragma once
#include <functional>
#include <optional>

#include "settings/EncoderSettings.h"
#include "ui/dialogs/NumberOptionDialog.h"

class QComboBox;
class QWidget;

namespace quorvane {

// "More": opens the option dialog of the output format (wma, mp3, ogg, flac, opus, m4a; wav
// and unknown formats have none). OK copies the dialog's values into the settings and saves them; after
// the MP3 dialog the main window's bitrate list shows the new constant bitrate. Cancel
// changes nothing.
class MoreOptionsCommand {
 public:
  MoreOptionsCommand(EncoderSettings& settings, std::function<bool()> save, QComboBox& bitrateList, QWidget* owner);

  // `formatIndex` is the chosen format's code; -1 (no selection) stands for the stored output
  // format, which the list shows no item for.
  void Run(int formatIndex);

 private:
  // The number chosen with OK; nothing after Cancel.
  std::optional<int> AskNumber(const NumberOptionDialog::Field& field, int current);

  EncoderSettings& settings_;
  std::function<bool()> save_;
  QComboBox& bitrateList_;
  QWidget* owner_;
};

}  // namespace quorvane
