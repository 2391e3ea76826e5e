#pragma once
#include <QDialog>
#include <memory>

#include "settings/EncoderSettings.h"

namespace Ui {
class OggOptionsDialog;
}

namespace quorvane {

// "OGG Encoder Properties": the lowest and highest Ogg Vorbis bitrate, accepted as chosen.
class OggOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit OggOptionsDialog(const EncoderSettings::OggOptions& values, QWidget* parent = nullptr);
  ~OggOptionsDialog() override;

  // A list without a selection reads -1.
  EncoderSettings::OggOptions values() const;

 private:
  std::unique_ptr<Ui::OggOptionsDialog> ui_;
};

}  // namespace quorvane
