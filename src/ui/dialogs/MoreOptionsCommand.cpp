/*
 * Looks up the format's row in the format table and runs the matching option dialog modally. Every
 * branch follows the same order: seed the dialog from the settings, leave on anything but OK,
 * write the result into the settings, then call the save callback, which therefore runs with the
 * new values already in place.
 */
#include "ui/dialogs/MoreOptionsCommand.h"

#include <QComboBox>

#include "media/FormatTable.h"

#include "ui/dialogs/Mp3OptionsDialog.h"
#include "ui/dialogs/NumberOptionDialog.h"
#include "ui/dialogs/OggOptionsDialog.h"
#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/WmaOptionsDialog.h"

namespace quorvane {
// Settings and bitrate list are held by reference, so both must outlive this object.
MoreOptionsCommand::MoreOptionsCommand(EncoderSettings& settings, std::function<bool()> save,
                                       QComboBox& bitrateList, QWidget* owner)
    : settings_(settings), save_(std::move(save)), bitrateList_(bitrateList), owner_(owner) {}

void MoreOptionsCommand::Run(int formatIndex) {
  // Any negative index falls back to the stored format, not just -1; a code without a table row
  // then ends the call.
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
      // CBR is a position in the bitrate list, not a rate, so it can select the item directly.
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
    case FormatDialog::Flac:
      // The test asks whether a number came back, not whether it is nonzero: a chosen 0 is stored
      // too.
      if (const auto level = AskNumber(FlacLevelField(), settings_.FLAC.LEVEL)) {
        settings_.FLAC.LEVEL = static_cast<std::int8_t>(*level);
        save_();
      }
      return;
    case FormatDialog::Opus:
      if (const auto kbps = AskNumber(OpusBitrateField(), settings_.OPUS.BITRATE)) {
        settings_.OPUS.BITRATE = *kbps;
        save_();
      }
      return;
    case FormatDialog::M4a:
      if (const auto kbps = AskNumber(M4aBitrateField(), settings_.M4A.BITRATE)) {
        settings_.M4A.BITRATE = *kbps;
        save_();
      }
      return;
    case FormatDialog::None:
      return;
  }
}

std::optional<int> MoreOptionsCommand::AskNumber(const NumberOptionDialog::Field& field, int current) {
  NumberOptionDialog dialog(field, current, owner_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.value();
}

}  // namespace quorvane
