/*
 * Gives the program one set of constants for the names under which its settings are stored, so
 * that reading and writing code agree on them. A constant can be renamed freely, but its string
 * cannot: values already stored under the old string would no longer be found, and the defaults
 * would apply.
 */
#pragma once

// Value names of the per-user settings, section "Settings2".
namespace quorvane::SettingsKey {
inline constexpr char OutDir[] = "OutDir";
inline constexpr char OutputDirPrefix[] = "OutputDir";  // "OutputDir1" .. "OutputDir5"
inline constexpr int RecentDestinationCount = 5;
inline constexpr char CurrentDirectory[] = "CurrentDirectory";
inline constexpr char WindowX[] = "ptMainDlgPos_x";
inline constexpr char WindowY[] = "ptMainDlgPos_y";
inline constexpr char WindowWidth[] = "szMainDlg_cx";
inline constexpr char WindowHeight[] = "szMainDlg_cy";
inline constexpr char Maximized[] = "bMaximized";
inline constexpr char ListHeight[] = "nHeightListSel";
inline constexpr char SplitterLeft[] = "rtSplitVer_left";
inline constexpr char SplitterTop[] = "rtSplitVer_top";
inline constexpr char SplitterRight[] = "rtSplitVer_right";
inline constexpr char SplitterBottom[] = "rtSplitVer_bottom";
inline constexpr char BandLeft[] = "rtSplitHor_left";
inline constexpr char BandTop[] = "rtSplitHor_top";
inline constexpr char BandRight[] = "rtSplitHor_right";
inline constexpr char BandBottom[] = "rtSplitHor_bottom";
inline constexpr char AutoClose[] = "AutoClose";
inline constexpr char Progress[] = "Progress";

// "bMaximized" holds the maximized style bit, not 1.
inline constexpr int MaximizedValue = 16777216;
// This stored name contains a space, unlike the others here, so it must be spelled exactly so.
inline constexpr char OriginalDirectory[] = "Original directory";
}  // namespace quorvane::SettingsKey
