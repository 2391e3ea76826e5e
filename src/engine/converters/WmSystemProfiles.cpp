/*
 * Builds the system profiles from a constant table, one row for each profile. A row gives only the
 * size, rates and channels; the buffer window, key frame spacing, quality and codec are shared by
 * the streams they apply to. SystemProfile turns a row into at most one audio and one video
 * stream, then wraps them in a new WmProfile, so callers can change the result without touching
 * the table. The index is simply the row's position, so callers must keep it below
 * SystemProfileCount.
 */
#include "engine/converters/WmSystemProfiles.h"

#include <iterator>

#include "engine/converters/WmConstants.h"

namespace quorvane {
namespace {

// Rates in both row types are in units of 1000 bits per second. In the first profile, 193 for
// video and 32 for audio add up to the 225 of its name.
struct VideoRow {
  int width;
  int height;
  int framesPerSecond;
  int kbps;
};

struct AudioRow {
  int kbps;
  int sampleRate;
  int channels;
};

// Rows are addressed by position, so adding one anywhere but at the end, or reordering them,
// changes the index of existing profiles.
struct ProfileRow {
  const char* name;
  VideoRow video;  // width 0: no video stream
  AudioRow audio;  // kbps 0: no audio stream
};

// SystemProfile looks only at the width here and at kbps in kNoAudio to decide that a stream is
// absent.
constexpr VideoRow kNoVideo{0, 0, 0, 0};
constexpr AudioRow kNoAudio{0, 0, 0};

// FFmpeg's wmav2 encoder refuses less than 24 kbit/s, which sets the floor of the audio rates.
constexpr ProfileRow kProfiles[] = {
    {"Windows Media Video 8 for Color Pocket PCs (225 Kbps)", {208, 160, 15, 193}, {32, 32000, 2}},
    {"Windows Media Video 8 for Color Pocket PCs (150 Kbps)", {208, 160, 15, 118}, {32, 32000, 2}},
    {"Windows Media Video 8 for Dial-up Modem or Single-channel ISDN (28.8 to 56 Kbps)", {160, 120, 10, 32},
     {24, 22050, 1}},
    {"Windows Media Video 8 for LAN, Cable Modem, or xDSL (100 to 768 Kbps)", {320, 240, 30, 700}, {64, 44100, 2}},
    {"Windows Media Video 8 for Dial-up Modem or LAN (28.8 to 100 Kbps)", {176, 144, 15, 68}, {32, 32000, 2}},
    {"Windows Media Video 8 for Dial-up Modem (28.8 Kbps)", {160, 120, 10, 24}, {24, 22050, 1}},
    {"Windows Media Video 8 for Dial-up Modem (56 Kbps)", {176, 144, 15, 32}, {24, 22050, 2}},
    {"Windows Media Video 8 for LAN, Cable Modem, or xDSL (100 Kbps)", {176, 144, 15, 68}, {32, 32000, 2}},
    {"Windows Media Video 8 for LAN, Cable Modem, or xDSL (256 Kbps)", {320, 240, 30, 192}, {64, 44100, 2}},
    {"Windows Media Video 8 for LAN, Cable Modem, or xDSL (384 Kbps)", {320, 240, 30, 320}, {64, 44100, 2}},
    {"Windows Media Video 8 for LAN, Cable Modem, or xDSL (768 Kbps)", {320, 240, 30, 640}, {128, 44100, 2}},
    {"Windows Media Video 8 for Broadband (NTSC, 700 Kbps)", {640, 480, 30, 636}, {64, 44100, 2}},
    {"Windows Media Video 8 for Broadband (NTSC, 1400 Kbps)", {640, 480, 30, 1272}, {128, 44100, 2}},
    {"Windows Media Video 8 for Broadband (PAL, 384 Kbps)", {384, 288, 25, 320}, {64, 44100, 2}},
    {"Windows Media Video 8 for Broadband (PAL, 700 Kbps)", {384, 288, 25, 636}, {64, 44100, 2}},
    {"Windows Media Audio 8 for Dial-up Modem (Mono, 28.8 Kbps)", kNoVideo, {24, 22050, 1}},
    {"Windows Media Audio 8 for Dial-up Modem (FM Radio Stereo, 28.8 Kbps)", kNoVideo, {24, 22050, 2}},
    {"Windows Media Audio 8 for Dial-up Modem (32 Kbps)", kNoVideo, {32, 32000, 2}},
    {"Windows Media Audio 8 for Dial-up Modem (Near CD quality, 48 Kbps)", kNoVideo, {48, 44100, 2}},
    {"Windows Media Audio 8 for Dial-up Modem (CD quality, 64 Kbps)", kNoVideo, {64, 44100, 2}},
    {"Windows Media Audio 8 for ISDN (Better than CD quality, 96 Kbps)", kNoVideo, {96, 44100, 2}},
    {"Windows Media Audio 8 for ISDN (Better than CD quality, 128 Kbps)", kNoVideo, {128, 44100, 2}},
    {"Windows Media Video 8 for Dial-up Modem (No audio, 28.8 Kbps)", {160, 120, 10, 24}, kNoAudio},
    {"Windows Media Video 8 for Dial-up Modem (No audio, 56 Kbps)", {176, 144, 15, 48}, kNoAudio},
    {"Windows Media 8 Fair Quality based VBR for Broadband", {320, 240, 30, 500}, {96, 44100, 2}},
    {"Windows Media 8 High Quality based VBR for Broadband", {480, 360, 30, 900}, {128, 44100, 2}},
    {"Windows Media 8 Best Quality based VBR for Broadband", {640, 480, 30, 1400}, {128, 44100, 2}},
};

constexpr std::uint32_t kBufferWindowMs = 5000;
// An upper bound in 100-ns units; at 15 frames per second it spans 150 frames.
constexpr std::int64_t kMaxKeyFrameSpacing = 100'000'000;  // 10 s
constexpr int kVideoQuality = 75;

WmStreamConfig AudioStream(std::uint16_t number, const AudioRow& row) {
  WmStreamConfig stream;
  stream.streamNumber = number;
  stream.type = WmStreamType::Audio;
  stream.streamName = "Audio Stream";
  // The name carries the stream's number in the profile, not a count of its kind: a video stream
  // after audio is "Video2", and one on its own is "Video1".
  stream.inputName = "Audio" + std::to_string(number);
  // A stream's bitrate is in bits per second, so 32 in the table becomes 32,000.
  stream.bitrate = static_cast<std::uint32_t>(row.kbps) * 1000;
  stream.bufferWindow = kBufferWindowMs;
  stream.audio = {row.sampleRate, row.channels};
  return stream;
}

WmStreamConfig VideoStream(std::uint16_t number, const VideoRow& row) {
  WmStreamConfig stream;
  stream.streamNumber = number;
  stream.type = WmStreamType::Video;
  stream.streamName = "Video Stream";
  stream.inputName = "Video" + std::to_string(number);
  stream.bitrate = static_cast<std::uint32_t>(row.kbps) * 1000;
  stream.bufferWindow = kBufferWindowMs;
  stream.video.width = row.width;
  stream.video.height = row.height;
  // Adding half the divisor rounds to the nearest unit: 15 frames per second give 10,000,007 / 15
  // = 666,667, where plain division would give 666,666. The frame rate must not be 0, so this is
  // never called for a row without video.
  stream.video.frameTime = (10'000'000 + row.framesPerSecond / 2) / row.framesPerSecond;
  stream.video.maxKeyFrameSpacing = kMaxKeyFrameSpacing;
  stream.video.quality = kVideoQuality;
  stream.video.compression = "WMV2";
  return stream;
}

}  // namespace

// Taken from the table itself, so it follows when rows are added or removed.
std::uint32_t SystemProfileCount() { return static_cast<std::uint32_t>(std::size(kProfiles)); }

WmProfile SystemProfile(std::uint32_t index) {
  // No range check here: LoadSystemProfile tests the index first, and the enumeration stops at the
  // count.
  const ProfileRow& row = kProfiles[index];
  // Audio is stream 1 wherever a profile has it, as in the platform's profiles.
  std::vector<WmStreamConfig> streams;
  if (row.audio.kbps > 0) streams.push_back(AudioStream(1, row.audio));
  // The number follows from what is already in the list: 2 after an audio stream, 1 in a profile
  // without audio. Numbers therefore start at 1 and have no gaps.
  if (row.video.width > 0) streams.push_back(VideoStream(static_cast<std::uint16_t>(streams.size() + 1), row.video));
  return WmProfile(row.name, WMT_VER_8_0, std::move(streams));
}

}  // namespace quorvane
