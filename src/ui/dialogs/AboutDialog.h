#pragma once
#include <QDialog>
#include <memory>

namespace Ui {
class AboutDialog;
}

namespace quorvane {

class UrlOpener;

// The About box: program icon, version, maker, the home page link and the thanks line.
class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  AboutDialog(UrlOpener& opener, QWidget* parent);
  ~AboutDialog() override;

 private:
  std::unique_ptr<Ui::AboutDialog> ui_;
};

}  // namespace quorvane
