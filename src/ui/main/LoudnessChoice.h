#pragma once
#include <QObject>

#include <functional>

#include "settings/EncoderSettings.h"

class QComboBox;
class QDoubleSpinBox;

namespace quorvane {

// The window's loudness choice: nothing, track gain tags, album gain tags, or normalising to a
// target (the box beside it, in LUFS). Shows the stored choice and stores every change at once.
class LoudnessChoice : public QObject {
  Q_OBJECT

 public:
  enum Item { AsTheSource = 0, TrackGain = 1, AlbumGain = 2, Normalise = 3 };

  LoudnessChoice(EncoderSettings& settings, std::function<bool()> save, QComboBox& choice, QDoubleSpinBox& target,
                 QObject* parent = nullptr);

 private:
  void Show();
  void Store();

  EncoderSettings& settings_;
  std::function<bool()> save_;
  QComboBox& choice_;
  QDoubleSpinBox& target_;
};

}  // namespace quorvane
