#include "settings/EncoderSettingsFile.h"

#include <array>
#include <string>
#include <variant>

#include "settings/DecibelText.h"
#include "settings/DecimalText.h"
#include "settings/LoudnessTarget.h"
#include "settings/IniFile.h"

namespace quorvane {
namespace {

struct KeyBinding {
  const char* section;
  const char* key;
  std::variant<std::int8_t*, std::int32_t*, double*> field;
};

// Every key, in the order a save writes them, which is the order missing keys are added in.
// The copyright bit is written as "BitCopyRight"; names match regardless of case, so this is
// also the key the field "BitCopyright" is read from. The sections of the formats added after
// the first four come last, so a file written before them keeps its layout; the loudness
// section after them.
std::array<KeyBinding, 28> KeysInWriteOrder(EncoderSettings& s) {
  auto& m = s.MP3;
  return {{
      {"MP3", "CBR", &m.CBR},
      {"MP3", "CBR_VBR", &m.CBR_VBR},
      {"MP3", "Mode", &m.Mode},
      {"MP3", "Forced", &m.Forced},
      {"MP3", "Quality", &m.Quality},
      {"MP3", "SampleRate", &m.SampleRate},
      {"MP3", "VBRMax", &m.VBRMax},
      {"MP3", "VBRMin", &m.VBRMin},
      {"MP3", "VBRQuality", &m.VBRQuality},
      {"MP3", "BitCopyRight", &m.BitCopyright},
      {"MP3", "BitCRC", &m.BitCRC},
      {"MP3", "BitOriginal", &m.BitOriginal},
      {"MP3", "BitPrivate", &m.BitPrivate},
      {"OGG", "VBRMAX", &s.OGG.VBRMAX},
      {"OGG", "VBRMIN", &s.OGG.VBRMIN},
      {"OGG", "MODE", &s.OGG.MODE},
      {"OGG", "QUALITY", &s.OGG.QUALITY},
      {"WMA", "CBR", &s.WMA.CBR},
      {"WMA", "SYSTEMPROFILE", &s.WMA.SYSTEMPROFILE},
      {"General", "OutputFormat", &s.General.OutputFormat},
      {"General", "TimeEditMute", &s.General.TimeEditMute},
      {"FLAC", "LEVEL", &s.FLAC.LEVEL},
      {"OPUS", "BITRATE", &s.OPUS.BITRATE},
      {"M4A", "BITRATE", &s.M4A.BITRATE},
      {"Loudness", "GAIN", &s.LOUDNESS.GAIN},
      {"Loudness", "NORMALIZE", &s.LOUDNESS.NORMALIZE},
      {"Loudness", "TARGET", &s.LOUDNESS.TARGET},
      {"Loudness", "TRUEPEAK", &s.LOUDNESS.TRUEPEAK},
  }};
}

// Integers keep the low bits that fit the field, as a two's-complement number; a loudness
// that is none keeps the field's value.
struct StoreText {
  const std::string& text;
  void operator()(std::int8_t* field) const {
    *field = static_cast<std::int8_t>(static_cast<std::uint8_t>(ParseInt64(text) & 0xFF));
  }
  void operator()(std::int32_t* field) const {
    *field = static_cast<std::int32_t>(static_cast<std::uint32_t>(ParseInt64(text) & 0xFFFFFFFF));
  }
  void operator()(double* field) const {
    if (const auto lufs = ParseLoudnessTarget(text)) *field = *lufs;
  }
};

struct FieldText {
  std::string operator()(const std::int8_t* field) const { return std::to_string(static_cast<int>(*field)); }
  std::string operator()(const std::int32_t* field) const { return std::to_string(*field); }
  std::string operator()(const double* field) const { return DecibelText(*field, 2); }
};

}  // namespace

EncoderSettings LoadEncoderSettings(const std::filesystem::path& iniFile, std::string* problem) {
  EncoderSettings settings;
  const auto ini = IniFile::Load(iniFile, problem);
  if (!ini) return settings;
  for (const auto& binding : KeysInWriteOrder(settings)) {
    const auto text = ini->Value(binding.section, binding.key);
    if (!text || text->empty()) continue;
    std::visit(StoreText{*text}, binding.field);
  }
  return settings;
}

bool SaveEncoderSettings(const EncoderSettings& settings, const std::filesystem::path& iniFile) {
  auto ini = IniFile::Load(iniFile);
  if (!ini) return false;
  EncoderSettings values = settings;
  for (const auto& binding : KeysInWriteOrder(values)) {
    ini->SetValue(binding.section, binding.key, std::visit(FieldText{}, binding.field));
  }
  return ini->Save(iniFile);
}

}  // namespace quorvane
