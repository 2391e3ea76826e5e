#pragma once
#include "ui/progress/BatchRequest.h"

namespace quorvane {

class MainDialog;

// Start in the main window: takes the output format from its controls, saves the destination
// and the recent destinations, and converts the checked rows, in display order, as one batch
// in a modal progress dialog. The main window stays open.
class BatchStart {
 public:
  BatchStart(MainDialog& window, const BatchServices& services);

  void OnStart();

 private:
  void SaveRecentDestinations();
  void StartBatch();

  MainDialog& window_;
  BatchServices services_;
};

}  // namespace quorvane
