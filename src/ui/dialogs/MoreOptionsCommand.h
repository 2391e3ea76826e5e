#pragma once
#include <functional>

#include "settings/EncoderSettings.h"

class QComboBox;
class QWidget;

namespace quorvane {

// "More": opens the option dialog of the output format (1 wma, 2 mp3, 3 ogg; any other
// format has none). OK copies the dialog's values into the settings and saves them; after
// the MP3 dialog the main window's bitrate list shows the new constant bitrate. Cancel
// changes nothing.
class MoreOptionsCommand {
 public:
  MoreOptionsCommand(EncoderSettings& settings, std::function<bool()> save, QComboBox& bitrateList, QWidget* owner);

  // `formatIndex` is the format list's index; -1 (no selection) stands for the stored output
  // format, which the list shows no item for.
  void Run(int formatIndex);

 private:
  EncoderSettings& settings_;
  std::function<bool()> save_;
  QComboBox& bitrateList_;
  QWidget* owner_;
};

}  // namespace quorvane
