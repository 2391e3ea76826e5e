#pragma once
#include <QButtonGroup>
#include <QDialog>
#include <memory>

#include "settings/EncoderSettings.h"

namespace Ui {
class Mp3OptionsDialog;
}

namespace quorvane {

// "MP3 Encoder Properties": every MP3 option of the encoder settings. The bitrate lists
// follow the chosen bitrate mode, "Forced mid/side stereo" is offered with joint stereo only
// (its check is kept either way) and the label beside the quality trackbar names the
// position. Nothing is checked on OK.
class Mp3OptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit Mp3OptionsDialog(const EncoderSettings::Mp3Options& values, QWidget* parent = nullptr);
  ~Mp3OptionsDialog() override;

  // What the controls show; a radio group or list without a choice reads -1.
  EncoderSettings::Mp3Options values() const;

 private:
  void ShowValues(const EncoderSettings::Mp3Options& values);
  void OnBitrateModeClicked();
  void OnModeClicked();
  void OnQualityMoved(int position);

  std::unique_ptr<Ui::Mp3OptionsDialog> ui_;
  QButtonGroup bitrateMode_;
  QButtonGroup mode_;
};

// The text beside the quality trackbar at a position: "( 0: Best )", "( 5 : High )" ...; empty
// outside 0..9.
QString QualityLabelText(int position);

}  // namespace quorvane
