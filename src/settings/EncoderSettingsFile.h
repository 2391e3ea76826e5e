#pragma once
#include <filesystem>
#include <string>

#include "settings/EncoderSettings.h"

namespace quorvane {

// Reads the record from the INI file: a missing file, section or key, or an empty value,
// gives the default; each value is read as a decimal integer and the 8-bit fields keep the
// low 8 bits of it. A file that can't be read (see IniFile::Load) gives the defaults and
// `problem` says why.
EncoderSettings LoadEncoderSettings(const std::filesystem::path& iniFile, std::string* problem = nullptr);

// Writes every field as a decimal number into the INI file, replacing each key where it
// stands and keeping every other line. Returns false when the file could not be read or
// written; the file is then as it was.
bool SaveEncoderSettings(const EncoderSettings& settings, const std::filesystem::path& iniFile);

}  // namespace quorvane
