#pragma once
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "batch/SheetTracks.h"

#include "settings/EncoderSettings.h"

namespace quorvane {

class CompletionSound;
class FinishNotice;
class MediaListCtrl;
class PowerControl;
class UrlOpener;

// One checked row of the media list.
struct RequestedSource {
  QString path;  // the row's Path: the file, or the sheet of a track
  // A track of a disc image, and the part of it the row keeps (ten-thousandths of the track's
  // length, "-1" for an open end); none for a whole file, whose range is looked up by its path.
  std::shared_ptr<const SheetTrack> track;
  std::string rangeBegin = "-1";
  std::string rangeEnd = "-1";
};

// What the main window hands to the progress dialog for one batch.
struct BatchRequest {
  // Looked up for each source's time range; it outlives the dialog, which is modal.
  const MediaListCtrl* mediaList = nullptr;
  std::vector<RequestedSource> sources;  // the checked rows, in display order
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
