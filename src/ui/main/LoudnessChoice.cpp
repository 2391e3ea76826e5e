/*
 * Ties two boxes to the loudness settings: the stored values are shown once at construction, and
 * each later change by the user is written back and saved.
 */
#include "ui/main/LoudnessChoice.h"

#include <QComboBox>
#include <QDoubleSpinBox>

namespace quorvane {

LoudnessChoice::LoudnessChoice(EncoderSettings& settings, std::function<bool()> save, QComboBox& choice,
                               QDoubleSpinBox& target, QObject* parent)
    : QObject(parent), settings_(settings), save_(std::move(save)), choice_(choice), target_(target) {
  Show();
  // Both signals come from the user's actions, not from values set in code, so Show() never
  // triggers a save.
  connect(&choice_, &QComboBox::activated, this, &LoudnessChoice::Store);
  connect(&target_, &QDoubleSpinBox::editingFinished, this, &LoudnessChoice::Store);
}

void LoudnessChoice::Show() {
  const auto& loudness = settings_.LOUDNESS;
  // Normalising wins over gain tags: NORMALIZE 1 with GAIN 2 shows Normalise, and the next Store()
  // sets GAIN to 0.
  const int item = loudness.NORMALIZE != 0 ? Normalise
                   : loudness.GAIN == 2     ? AlbumGain
                   : loudness.GAIN != 0     ? TrackGain
                                            : AsTheSource;
  choice_.setCurrentIndex(item);
  target_.setValue(loudness.TARGET);
  target_.setEnabled(item == Normalise);
}

void LoudnessChoice::Store() {
  auto& loudness = settings_.LOUDNESS;
  const int item = choice_.currentIndex();
  loudness.NORMALIZE = item == Normalise ? 1 : 0;
  loudness.GAIN = item == AlbumGain ? 2 : item == TrackGain ? 1 : 0;
  loudness.TARGET = target_.value();
  target_.setEnabled(item == Normalise);
  save_();
}

}  // namespace quorvane
