#pragma once
#include "ui/ControlIds.h"

// Ids of the progress dialog, the existing-file prompt and their controls.
namespace quorvane::ControlId {
inline constexpr int ProgressDialog = 139;
inline constexpr int ExistingFilePrompt = 167;
// Cancel (2) is shared with the other dialogs.

inline constexpr int AutoClose = 1007;  // "Close after completed." in the progress dialog
inline constexpr int RememberChoice = 1007;  // "Save this settings for the task" in the prompt
inline constexpr int ShutDown = 1008;
inline constexpr int FileProgress = 1030;
inline constexpr int Advanced = 1036;
inline constexpr int StopOrExit = 1037;
inline constexpr int ViewResult = 1038;
inline constexpr int DetailLog = 1043;
inline constexpr int CurrentFile = 1060;
inline constexpr int PromptMessage = 1064;
inline constexpr int PromptIcon = 1065;
inline constexpr int Overwrite = 1067;
inline constexpr int AutoRename = 1068;
inline constexpr int Percent = 1079;
inline constexpr int BatchLine = 1080;
inline constexpr int Times = 1082;
inline constexpr int SecondsLeft = 1093;
inline constexpr int ProgressIcon = 128;
}  // namespace quorvane::ControlId
