#pragma once
#include <QString>
#include <QWidget>

namespace quorvane {

// The numeric ids of the dialogs and their controls. Every control's objectName ends with
// "_" and its id, so code and tests can find a control by its id.
namespace ControlId {
inline constexpr int AboutDialog = 100;
inline constexpr int MainDialog = 102;

inline constexpr int Ok = 1;  // "OK" in the About box, "&Start!" in the main window
inline constexpr int Start = 1;
inline constexpr int HomePageLink = 1042;

inline constexpr int MediaList = 1014;
inline constexpr int Format = 1019;
inline constexpr int Destination = 1023;
inline constexpr int Browse = 1025;
inline constexpr int Bitrate = 1026;
inline constexpr int MediaListLabel = 1027;
inline constexpr int More = 1028;
inline constexpr int Open = 1029;
inline constexpr int FolderTree = 1033;
inline constexpr int DestinationLabel = 1058;
inline constexpr int FormatLabel = 1060;
inline constexpr int OutputGroup = 1062;
inline constexpr int About = 1063;
inline constexpr int Loading = 1084;
inline constexpr int SearchSubdirectories = 1085;
inline constexpr int CheckedCount = 1094;
inline constexpr int Help = 57670;

// The Edit Time dialog.
inline constexpr int TimeEditDialog = 191;
inline constexpr int Cancel = 2;
inline constexpr int StartTimeText = 1028;
inline constexpr int StopTimeText = 1030;
inline constexpr int SelectedTimeText = 1032;
inline constexpr int RangeSlider = 1046;
inline constexpr int StartFrame = 1048;
inline constexpr int StopFrame = 1049;
inline constexpr int Mute = 1056;
}  // namespace ControlId

// The control of `root` whose objectName ends with "_<id>", or null.
template <class Control>
Control* FindControl(const QWidget* root, int id) {
  const QString suffix = QStringLiteral("_%1").arg(id);
  for (Control* child : root->findChildren<Control*>()) {
    if (child->objectName().endsWith(suffix)) return child;
  }
  return nullptr;
}

}  // namespace quorvane
