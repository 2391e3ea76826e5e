#pragma once
#include <filesystem>

namespace quorvane {

// The folder of the running program.
std::filesystem::path ProgramFolder();

// $XDG_CONFIG_HOME/Tarvelo/Plomex/Config.ini, with ~/.config when the variable is unset,
// empty or not an absolute path.
std::filesystem::path UserConfigIniPath();

// Where Config.ini lives: in the program's folder when the program may write there (a
// portable copy), otherwise in the user's configuration folder, so that an installed program
// keeps the user's options.
std::filesystem::path ConfigIniPath(const std::filesystem::path& programFolder);

}  // namespace quorvane
