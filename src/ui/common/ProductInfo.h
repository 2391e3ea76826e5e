#pragma once

namespace quorvane {

inline constexpr char kProductName[] = "Quorvane";
inline constexpr char kProductVersion[] = "1.26";
inline constexpr char kHomePageUrl[] = "https://tarvelo.example/quorvane/";
inline constexpr char kAppIconResource[] = ":/quorvane/quorvane.svg";

}  // namespace quorvane
