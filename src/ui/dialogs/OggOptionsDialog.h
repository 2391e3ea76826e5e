#pragma once
#include <QDialog>
#include <memory>

#include "settings/EncoderSettings.h"

namespace Ui {
class OggOptionsDialog;
}

namespace quorvane {

// "OGG Encoder Properties": either a managed bitrate (the main window's, kept between the
// lowest and highest bitrate, accepted as chosen) or a quality for plain variable bitrate.
class OggOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OggOptionsDialog(const EncoderSettings::OggOptions& values, QWidget* parent = nullptr);
  ~OggOptionsDialog() override;

  // A list without a selection reads -1.
  EncoderSettings::OggOptions values() const;

 private:
  void EnableModeControls();

  std::unique_ptr<Ui::OggOptionsDialog> ui_;
};

}  // namespace quorvane
