#pragma once
#include <filesystem>

namespace quorvane {

// The folder of the running program.
std::filesystem::path ProgramFolder();

// The data folder (help pages) of an installed program: <prefix>/share/quorvane for a program
// in <prefix>/bin. Empty where there is none, as for a program run from its build tree or
// from a portable folder, which keeps its data beside itself.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder);

// $XDG_CONFIG_HOME/Tarvelo/Plomex/Config.ini, with ~/.config when the variable is unset,
// empty or not an absolute path.
std::filesystem::path UserConfigIniPath();

// Where Config.ini lives: in the program's folder when the program may write there and is not
// installed (a portable copy), otherwise in the user's configuration folder, so that an
// installed program keeps the user's options, even when run by the superuser.
std::filesystem::path ConfigIniPath(const std::filesystem::path& programFolder);

}  // namespace quorvane
