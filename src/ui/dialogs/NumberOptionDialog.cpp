/*
 * Builds a small form around one spin box and supplies ready field descriptions for three
 * encoders. A caller passes one of those descriptions with the stored number, runs the dialog and
 * reads the number back with value(). The dialog writes no setting itself, and value() returns
 * what the box shows even after Cancel, so the caller must look at the dialog's result first.
 */
#include "ui/dialogs/NumberOptionDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/dialogs/DialogFrame.h"

namespace quorvane {

NumberOptionDialog::NumberOptionDialog(const Field& field, int value, QWidget* parent)
    : QDialog(parent), number_(new QSpinBox(this)) {
  setWindowTitle(field.title);
  UseDialogFrame(*this);
  number_->setObjectName(QStringLiteral("spinValue"));
  // The range goes in before the value: a new QSpinBox spans 0 to 99, so setting 128 first would
  // leave 99.
  number_->setRange(field.minimum, field.maximum);
  number_->setSuffix(field.suffix);
  number_->setValue(value);

  auto* label = new QLabel(field.label, this);
  label->setBuddy(number_);
  auto* form = new QFormLayout;
  form->addRow(label, number_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

int NumberOptionDialog::value() const { return number_->value(); }

NumberOptionDialog::Field FlacLevelField() {
  return {NumberOptionDialog::tr("FLAC Encoder Properties"), NumberOptionDialog::tr("&Compression level (0 fastest, 8 smallest):"),
          0, 8, QString()};
}

NumberOptionDialog::Field OpusBitrateField() {
  return {NumberOptionDialog::tr("Opus Encoder Properties"), NumberOptionDialog::tr("&Bitrate:"), 6, 510, QStringLiteral(" kbps")};
}

NumberOptionDialog::Field M4aBitrateField() {
  return {NumberOptionDialog::tr("M4A Encoder Properties"), NumberOptionDialog::tr("&Bitrate:"), 16, 512, QStringLiteral(" kbps")};
}

}  // namespace quorvane
