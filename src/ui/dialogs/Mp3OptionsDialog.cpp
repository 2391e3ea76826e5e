/*
 * Edits a set of MP3 options in a form and hands back a changed copy; the caller decides whether
 * to store it. The constructor fills the lists and button groups, shows the given values, brings
 * the dependent controls into line and only then connects the signals. From there clicks and
 * slider moves only enable controls or change the label, and the values are collected from the
 * widgets when asked for.
 */
#include "ui/dialogs/Mp3OptionsDialog.h"

#include "ui/dialogs/OptionLists.h"
#include "ui/dialogs/DialogFrame.h"
#include "ui_Mp3OptionsDialog.h"

namespace quorvane {
namespace {

// An empty selection gives -1, which the narrow type still holds; positions above 127 would not
// fit.
std::int8_t ListIndex(const QComboBox& list) { return static_cast<std::int8_t>(list.currentIndex()); }

std::int32_t Checked(const QAbstractButton& box) { return box.isChecked() ? 1 : 0; }

void CheckButton(QButtonGroup& group, int id) {
  if (QAbstractButton* button = group.button(id)) {
    button->setChecked(true);
    return;
  }
  // A stored value without its button leaves the whole group unchecked.
  group.setExclusive(false);
  // Qt keeps the checked button of an exclusive group checked, so setChecked(false) works only
  // while exclusivity is off. Afterwards checkedId() is -1.
  for (QAbstractButton* button : group.buttons()) button->setChecked(false);
  group.setExclusive(true);
}

}  // namespace

// Position 3 gives "( 3 : High )"; a position outside 0 to 9 gives an empty text, which blanks the
// label.
QString QualityLabelText(int position) {
  if (position == 0) return Mp3OptionsDialog::tr("( %1: Best )").arg(position);
  if (position >= 1 && position <= 5) return Mp3OptionsDialog::tr("( %1 : High )").arg(position);
  if (position == 6) return Mp3OptionsDialog::tr("( %1 : Medium )").arg(position);
  if (position == 7 || position == 8) return Mp3OptionsDialog::tr("( %1 : Low )").arg(position);
  if (position == 9) return Mp3OptionsDialog::tr("( %1 : Fast Mode )").arg(position);
  return QString();
}

Mp3OptionsDialog::Mp3OptionsDialog(const EncoderSettings::Mp3Options& values, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::Mp3OptionsDialog>()) {
  ui_->setupUi(this);
  UseDialogFrame(*this);
  // The lists need their items before ShowValues can select one by index.
  AddBitrateItems(*ui_->comboBitrate_1026);
  AddBitrateItems(*ui_->comboVbrMin_1027);
  AddBitrateItems(*ui_->comboVbrMax_1028);
  // The button ids are the numbers stored in CBR_VBR and Mode, so changing one changes the meaning
  // of saved settings.
  bitrateMode_.addButton(ui_->radioConstantBitRate_1009, 0);
  bitrateMode_.addButton(ui_->radioVariableBitRate_1010, 1);
  // The forced mid/side box sits between the mode buttons but is not one of them.
  mode_.addButton(ui_->radioStandardStereo_1011, 0);
  mode_.addButton(ui_->radioJointStereo_1012, 1);
  mode_.addButton(ui_->radioDualChannel_1013, 2);
  mode_.addButton(ui_->radioMono_1014, 3);

  ShowValues(values);
  // Checking a button from code does not emit idClicked, and nothing is connected yet, so the
  // handlers are called by hand for the first display. The label takes the slider's own value
  // because the slider limits what it is given to its range.
  OnBitrateModeClicked();
  OnModeClicked();
  OnQualityMoved(ui_->sliderQuality_1081->value());

  connect(&bitrateMode_, &QButtonGroup::idClicked, this, &Mp3OptionsDialog::OnBitrateModeClicked);
  connect(&mode_, &QButtonGroup::idClicked, this, &Mp3OptionsDialog::OnModeClicked);
  connect(ui_->sliderQuality_1081, &QSlider::valueChanged, this, &Mp3OptionsDialog::OnQualityMoved);
  connect(ui_->buttonOk_1, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->buttonCancel_2, &QPushButton::clicked, this, &QDialog::reject);
}

Mp3OptionsDialog::~Mp3OptionsDialog() = default;

// Disabled controls are read as well, so the variable bitrate choices survive while constant
// bitrate is selected, and the other way round.
EncoderSettings::Mp3Options Mp3OptionsDialog::values() const {
  EncoderSettings::Mp3Options values;
  values.CBR_VBR = static_cast<std::int8_t>(bitrateMode_.checkedId());
  values.CBR = ListIndex(*ui_->comboBitrate_1026);
  values.VBRMin = ListIndex(*ui_->comboVbrMin_1027);
  values.VBRMax = ListIndex(*ui_->comboVbrMax_1028);
  values.VBRQuality = ListIndex(*ui_->comboVbrQuality_1029);
  values.SampleRate = ListIndex(*ui_->comboSampleRate_1019);
  values.Quality = static_cast<std::int8_t>(ui_->sliderQuality_1081->value());
  values.Mode = static_cast<std::int8_t>(mode_.checkedId());
  values.Forced = static_cast<std::int8_t>(Checked(*ui_->checkForcedMidSide_1082));
  values.BitCopyright = Checked(*ui_->checkCopyrightBit_1098);
  values.BitCRC = Checked(*ui_->checkEnableCrc_1099);
  values.BitOriginal = Checked(*ui_->checkOriginalBit_1100);
  values.BitPrivate = Checked(*ui_->checkPrivateBit_1101);
  return values;
}

// Mirrors values() field by field: an option added to one must be added to the other, or OK would
// lose it.
void Mp3OptionsDialog::ShowValues(const EncoderSettings::Mp3Options& values) {
  CheckButton(bitrateMode_, values.CBR_VBR);
  SelectStoredIndex(*ui_->comboBitrate_1026, values.CBR);
  SelectStoredIndex(*ui_->comboVbrMin_1027, values.VBRMin);
  SelectStoredIndex(*ui_->comboVbrMax_1028, values.VBRMax);
  SelectStoredIndex(*ui_->comboVbrQuality_1029, values.VBRQuality);
  SelectStoredIndex(*ui_->comboSampleRate_1019, values.SampleRate);
  ui_->sliderQuality_1081->setValue(values.Quality);
  CheckButton(mode_, values.Mode);
  ui_->checkForcedMidSide_1082->setChecked(values.Forced != 0);
  ui_->checkCopyrightBit_1098->setChecked(values.BitCopyright != 0);
  ui_->checkEnableCrc_1099->setChecked(values.BitCRC != 0);
  ui_->checkOriginalBit_1100->setChecked(values.BitOriginal != 0);
  ui_->checkPrivateBit_1101->setChecked(values.BitPrivate != 0);
}

// With no mode checked the id is -1, which matches neither test, and all four lists are disabled.
void Mp3OptionsDialog::OnBitrateModeClicked() {
  const int mode = bitrateMode_.checkedId();
  ui_->comboBitrate_1026->setEnabled(mode == 0);
  ui_->comboVbrMin_1027->setEnabled(mode == 1);
  ui_->comboVbrMax_1028->setEnabled(mode == 1);
  ui_->comboVbrQuality_1029->setEnabled(mode == 1);
}

// Only joint stereo, id 1, enables the box; its tick stays as it was while disabled.
void Mp3OptionsDialog::OnModeClicked() { ui_->checkForcedMidSide_1082->setEnabled(mode_.checkedId() == 1); }

void Mp3OptionsDialog::OnQualityMoved(int position) { ui_->labelQuality_1083->setText(QualityLabelText(position)); }

}  // namespace quorvane
