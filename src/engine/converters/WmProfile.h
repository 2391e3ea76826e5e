#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/HResult.h"

namespace quorvane {

enum class WmStreamType { Audio, Video };

struct WmAudioFormat {
  int sampleRate = 0;
  int channels = 0;
};

struct WmVideoFormat {
  int width = 0;
  int height = 0;
  int bitCount = 24;
  std::int64_t frameTime = 0;           // 100-ns units per frame
  std::int64_t maxKeyFrameSpacing = 0;  // 100-ns units; 0 leaves the spacing to the encoder
  int quality = 0;
  std::string compression;  // four-character code
};

// One stream of a profile. Streams are named by their number, not by their position.
struct WmStreamConfig {
  std::uint16_t streamNumber = 0;
  WmStreamType type = WmStreamType::Audio;
  std::string streamName;
  std::string inputName;
  std::uint32_t bitrate = 0;       // bits per second
  std::uint32_t bufferWindow = 0;  // milliseconds
  std::string language;
  WmAudioFormat audio;  // audio streams only
  WmVideoFormat video;  // video streams only
};

// A Windows Media profile: a name and the streams a file written with it carries.
class WmProfile {
 public:
  WmProfile(std::string name, std::uint32_t version, std::vector<WmStreamConfig> streams);

  const std::string& GetName() const { return name_; }
  std::uint32_t GetVersion() const { return version_; }
  std::uint32_t GetStreamCount() const { return static_cast<std::uint32_t>(streams_.size()); }
  HRESULT GetStreamByNumber(std::uint16_t streamNumber, WmStreamConfig& config) const;
  HRESULT RemoveStream(std::uint16_t streamNumber);
  // In the profile's order.
  const std::vector<WmStreamConfig>& Streams() const { return streams_; }

 private:
  std::string name_;
  std::uint32_t version_;
  std::vector<WmStreamConfig> streams_;
};

}  // namespace quorvane
