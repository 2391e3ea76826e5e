#pragma once
#include <array>
#include <cstdint>

namespace quorvane {

// The encoder options set once for all conversions, the output format and the Edit Time
// mute choice. Each group is a section of Config.ini and each field bears its key's name.
// A record made here holds the values a missing file or key gives.
struct EncoderSettings {
  struct Mp3Options {
    std::int8_t CBR_VBR = 0;     // 0 constant bitrate, 1 variable bitrate
    std::int8_t CBR = 8;         // bitrate index for constant bitrate
    std::int8_t VBRMin = 0;      // bitrate index, lowest variable bitrate
    std::int8_t VBRMax = 8;      // bitrate index, highest variable bitrate
    std::int8_t VBRQuality = 0;  // 0..9
    std::int8_t SampleRate = 0;  // sample-rate index
    std::int8_t Quality = 5;     // 0 best .. 9 fastest
    std::int8_t Mode = 1;        // 0 stereo, 1 joint stereo, 2 dual channel, 3 mono
    std::int8_t Forced = 0;      // 1 = forced mid/side stereo
    std::int32_t BitCopyright = 0;
    std::int32_t BitCRC = 0;
    std::int32_t BitOriginal = 1;
    std::int32_t BitPrivate = 0;
  };
  struct OggOptions {
    std::int8_t VBRMIN = 0;   // bitrate index, lowest managed bitrate
    std::int8_t VBRMAX = 8;   // bitrate index, highest managed bitrate
    std::int8_t MODE = 0;     // 0 managed bitrate (the window's bitrate within VBRMIN..VBRMAX), 1 quality
    std::int8_t QUALITY = 5;  // 0 smallest .. 10 best, for MODE 1
  };
  struct FlacOptions {
    std::int8_t LEVEL = 5;  // compression level 0 fastest .. 8 smallest
  };
  struct OpusOptions {
    std::int32_t BITRATE = 128;  // kbit/s, 6..510
  };
  struct M4aOptions {
    std::int32_t BITRATE = 192;  // kbit/s of the AAC stream
  };
  struct WmaOptions {
    std::int8_t CBR = 8;                // bitrate index, a copy of the main window's choice
    std::int32_t SYSTEMPROFILE = 21;    // index into the version 8.0 system profiles
  };
  struct LoudnessOptions {
    std::int32_t GAIN = 0;        // 0 no gain tags, 1 track gain tags, 2 track and album gain tags
    std::int32_t NORMALIZE = 0;   // 1 = brought to TARGET before encoding
    double TARGET = -23.0;        // LUFS
    std::int32_t TRUEPEAK = 0;    // 1 = true peak in place of sample peak
  };
  struct GeneralOptions {
    std::int32_t OutputFormat = 2;  // 0 WAV, 1 WMA, 2 MP3, 3 OGG, 4 FLAC, 5 OPUS, 6 M4A
    std::int32_t TimeEditMute = 0;  // 1 = the Edit Time dialog starts muted
  };

  Mp3Options MP3;
  OggOptions OGG;
  WmaOptions WMA;
  FlacOptions FLAC;
  OpusOptions OPUS;
  M4aOptions M4A;
  GeneralOptions General;
  LoudnessOptions LOUDNESS;
};

bool operator==(const EncoderSettings& a, const EncoderSettings& b);
inline bool operator!=(const EncoderSettings& a, const EncoderSettings& b) { return !(a == b); }

// kbit/s of each bitrate index: the 14 items "32 kbps" .. "320 kbps" of every bitrate list.
inline constexpr std::array<int, 14> kBitratesKbps = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};

// Hz of each sample-rate index; index 0 is "no resample".
inline constexpr std::array<int, 10> kSampleRatesHz = {0, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// The bitrate of an index; an index outside the table gives 128.
int KbpsFromIndex(int index);

// The sample rate of an index; 0 ("no resample") for index 0 and for any index outside the table.
int SampleRateFromIndex(int index);

}  // namespace quorvane
