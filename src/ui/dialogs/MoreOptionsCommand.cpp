#include "ui/dialogs/MoreOptionsCommand.h"

#include <QComboBox>

#include "batch/FormatTable.h"

#include "ui/dialogs/Mp3OptionsDialog.h"
#include "ui/dialogs/OggOptionsDialog.h"
#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/WmaOptionsDialog.h"

namespace quorvane {
MoreOptionsCommand::MoreOptionsCommand(EncoderSettings& settings, std::function<bool()> save,
                                       QComboBox& bitrateList, QWidget* owner)
    : settings_(settings), save_(std::move(save)), bitrateList_(bitrateList), owner_(owner) {}

void MoreOptionsCommand::Run(int formatIndex) {
  const int format = formatIndex >= 0 ? formatIndex : settings_.General.OutputFormat;
  const FormatRow* row = FormatRowOfCode(format);
  if (row == nullptr) return;
  switch (row->dialog) {
    case FormatDialog::Wma: {
      WmaOptionsDialog dialog(settings_.WMA.SYSTEMPROFILE, owner_);
      if (dialog.exec() != QDialog::Accepted) return;
      settings_.WMA.SYSTEMPROFILE = dialog.systemProfile();
      save_();
      return;
    }
    case FormatDialog::Mp3: {
      Mp3OptionsDialog dialog(settings_.MP3, owner_);
      if (dialog.exec() != QDialog::Accepted) return;
      settings_.MP3 = dialog.values();
      save_();
      SelectStoredIndex(bitrateList_, settings_.MP3.CBR);
      return;
    }
    case FormatDialog::Ogg: {
      OggOptionsDialog dialog(settings_.OGG, owner_);
      if (dialog.exec() != QDialog::Accepted) return;
      settings_.OGG = dialog.values();
      save_();
      return;
    }
    case FormatDialog::None:
      return;
  }
}

}  // namespace quorvane
