#pragma once

namespace quorvane {

inline constexpr char kProductName[] = "Quorvane";
// project(VERSION) in CMakeLists.txt, the one the command line and the package show too.
extern const char kProductVersion[];
// The name of the desktop entry and the AppStream metainfo, by which the desktop matches a window
// to its entry.
inline constexpr char kAppId[] = "example.tarvelo.Quorvane";
inline constexpr char kHomePageUrl[] = "https://tarvelo.example/quorvane/";
inline constexpr char kAppIconResource[] = ":/quorvane/quorvane.svg";

}  // namespace quorvane
