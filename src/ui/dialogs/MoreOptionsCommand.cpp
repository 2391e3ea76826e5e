#include "ui/dialogs/MoreOptionsCommand.h"

#include <QComboBox>

#include "ui/dialogs/Mp3OptionsDialog.h"
#include "ui/dialogs/OggOptionsDialog.h"
#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/WmaOptionsDialog.h"

namespace quorvane {
namespace {

constexpr int kWma = 1;
constexpr int kMp3 = 2;
constexpr int kOgg = 3;

}  // namespace

MoreOptionsCommand::MoreOptionsCommand(EncoderSettings& settings, std::function<bool()> save,
                                       QComboBox& bitrateList, QWidget* owner)
    : settings_(settings), save_(std::move(save)), bitrateList_(bitrateList), owner_(owner) {}

void MoreOptionsCommand::Run(int formatIndex) {
  const int format = formatIndex >= 0 ? formatIndex : settings_.General.OutputFormat;
  switch (format) {
    case kWma: {
      WmaOptionsDialog dialog(settings_.WMA.SYSTEMPROFILE, owner_);
      if (dialog.exec() != QDialog::Accepted) return;
      settings_.WMA.SYSTEMPROFILE = dialog.systemProfile();
      save_();
      return;
    }
    case kMp3: {
      Mp3OptionsDialog dialog(settings_.MP3, owner_);
      if (dialog.exec() != QDialog::Accepted) return;
      settings_.MP3 = dialog.values();
      save_();
      SelectStoredIndex(bitrateList_, settings_.MP3.CBR);
      return;
    }
    case kOgg: {
      OggOptionsDialog dialog(settings_.OGG, owner_);
      if (dialog.exec() != QDialog::Accepted) return;
      settings_.OGG = dialog.values();
      save_();
      return;
    }
    default:
      return;
  }
}

}  // namespace quorvane
