#pragma once
#include <QString>
#include <QStringList>
#include <chrono>

#include "settings/EncoderSettings.h"

namespace quorvane {

class CompletionSound;
class FinishNotice;
class MediaListCtrl;
class PowerControl;
class UrlOpener;

// What the main window hands to the progress dialog for one batch.
struct BatchRequest {
  // Looked up for each source's time range; it outlives the dialog, which is modal.
  const MediaListCtrl* mediaList = nullptr;
  QStringList sourcePaths;  // the checked rows' paths, in display order
  bool writeBesideSource = false;
  QString destinationChoice;  // the destination folder, or "Original directory"
  QString formatName;         // the outputs' extension
  EncoderSettings encoderSettings;
};

// What a batch does outside the program; each is replaced in tests.
struct BatchServices {
  UrlOpener* opener = nullptr;      // View Result
  PowerControl* power = nullptr;    // awake while converting, shutdown when done
  CompletionSound* sound = nullptr; // the end of the batch
  FinishNotice* notice = nullptr;   // the end of the batch, told while the user is elsewhere
  std::chrono::milliseconds promptTick = std::chrono::seconds(1);  // the existing-file countdown step
};

}  // namespace quorvane
