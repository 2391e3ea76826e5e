#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "writers/AudioFileWriter.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// What the MP3 writers share: the encoder settings and the ID3v1 tag as parameters, the PCM
// they take, and the end of the file.
//
// Parameters: ParamMp3Settings (an Mp3EncoderSettings block) and ParamId3v1Tag (128 bytes),
// both set before Open; ParamOutputFileName as for every writer.
class Mp3FileWriter : public AudioFileWriter {
 public:
  static constexpr std::size_t kId3v1TagBytes = 128;
  using Id3v1Tag = std::array<std::uint8_t, kId3v1TagBytes>;
  // "TAG", empty texts, track 0 and genre 12 ("Other").
  static Id3v1Tag EmptyId3v1Tag();

  Mp3FileWriter();

  // WAVEFORMATEX of one or two channels of 16-bit or 32-bit integers or 32-bit float.
  bool AcceptsFormat(const MediaType& type) const override;
  // A block shorter than the parameter fills its leading bytes and leaves the rest as it was.
  WriterStatus SetBlock(std::uint32_t code, const void* bytes, std::size_t size) override;
  std::size_t GetBlock(std::uint32_t code, std::vector<std::uint8_t>& destination) const override;

 protected:
  const Mp3EncoderSettings& Settings() const { return settings_; }
  bool IsVariableBitrate() const { return settings_.Method != 1; }
  // Traces the input and target rates, as Open does first.
  void TraceRates(std::uint32_t inputRate) const;
  // Ends the file after its last frame: appends the ID3v1 tag, closes the stream, writes
  // `infoFrame` (when there is one) over the first frame and publishes the file. Even after a
  // failure the tag is appended, so that what reached the disk is a well-formed MP3 file.
  // Returns `result` when it is a failure, else the first failure of these steps.
  WriterStatus FinishMp3File(WriterStatus result, const std::vector<std::uint8_t>& infoFrame);

 private:
  Id3v1Tag tag_;
  Mp3EncoderSettings settings_;
};

}  // namespace quorvane
