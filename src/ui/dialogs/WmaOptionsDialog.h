#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>

namespace Ui {
class WmaOptionsDialog;
}

namespace quorvane {

// "WMA Encoder Properties": the Windows Media system profile (version 8.0) the WMA output is
// written with, chosen by its index in the profile manager's list.
class WmaOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit WmaOptionsDialog(std::int32_t systemProfile, QWidget* parent = nullptr);
  ~WmaOptionsDialog() override;

  // The selected profile's index, or -1 when none is selected.
  std::int32_t systemProfile() const;

 private:
  void FillProfileList();

  std::unique_ptr<Ui::WmaOptionsDialog> ui_;
};

}  // namespace quorvane
