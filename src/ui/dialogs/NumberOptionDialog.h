#pragma once
#include <QDialog>

class QSpinBox;

namespace quorvane {

// An encoder's properties when they are one number: a labelled spin box with OK and Cancel,
// in the frame of the other encoder dialogs. A stored value outside the range shows clamped.
class NumberOptionDialog : public QDialog {
  Q_OBJECT

 public:
  struct Field {
    QString title;   // the window title
    QString label;   // the spin box's label, with its mnemonic
    int minimum;
    int maximum;
    QString suffix;  // after the number, e.g. " kbps"
  };

  NumberOptionDialog(const Field& field, int value, QWidget* parent = nullptr);

  int value() const;

 private:
  QSpinBox* number_;
};

// The FLAC, Opus and M4A encoders' fields.
NumberOptionDialog::Field FlacLevelField();
NumberOptionDialog::Field OpusBitrateField();
NumberOptionDialog::Field M4aBitrateField();

}  // namespace quorvane
