/*
 * Carries an MP3 output file through everything around the encoding itself. The encoder settings
 * and the ID3v1 tag come and go as raw byte blocks that are copied straight into the members, and
 * FinishMp3File uses the tag as it stands when the file ends. That last step runs in a fixed
 * order: tag, close, first-frame rewrite, then FinishOutputFile with the first failure met.
 */
#include "writers/Mp3FileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "writers/EncoderTrace.h"
#include "writers/LameEncoderSetup.h"

namespace quorvane {

Mp3FileWriter::Id3v1Tag Mp3FileWriter::EmptyId3v1Tag() {
  Id3v1Tag tag{};
  tag[0] = 'T';
  tag[1] = 'A';
  tag[2] = 'G';
  tag[kId3v1TagBytes - 1] = 12;
  return tag;
}

Mp3FileWriter::Mp3FileWriter() : tag_(EmptyId3v1Tag()) {}

bool Mp3FileWriter::AcceptsFormat(const MediaType& type) const {
  if (!AudioFileWriter::AcceptsFormat(type)) return false;
  return LameSamplesOf(type).has_value();
}

// Both -1 and 0 mean the input's rate, so -1 is traced as 0: input 44100 with TargetRate -1 gives
// "44100, 0".
void Mp3FileWriter::TraceRates(std::uint32_t inputRate) const {
  const std::int32_t traceRate = settings_.TargetRate == -1 ? 0 : settings_.TargetRate;
  EncoderTrace(std::to_string(inputRate) + ", " + std::to_string(traceRate));
}

WriterStatus Mp3FileWriter::FinishMp3File(WriterStatus result, const std::vector<std::uint8_t>& infoFrame) {
  const WriterStatus tagResult = WriteBytes(tag_.data(), tag_.size());
  const WriterStatus closeResult = CloseOutputFile();
  AudioFileWriter::Close();
  if (!Failed(result)) result = tagResult;
  if (!Failed(result)) result = closeResult;
  // Reached only when every step before it succeeded. The frame is written in place, so one longer
  // than the first frame would run into the audio after it. errno has to be taken straight after
  // the failing call, before another call can change it.
  if (!Failed(result) && !infoFrame.empty() && !WriteOverFirstFrame(OutputDescriptor(), infoFrame)) {
    NoteWriteError(errno);
    result = WriterStatus::WriteFailed;
  }
  return FinishOutputFile(result);
}

WriterStatus Mp3FileWriter::SetBlock(std::uint32_t code, const void* bytes, std::size_t size) {
  if (code == WriterParam::ParamId3v1Tag) {
    if (bytes) std::memcpy(tag_.data(), bytes, std::min(size, tag_.size()));
    return WriterStatus::Ok;
  }
  if (code == WriterParam::ParamMp3Settings) {
    // Null bytes change nothing and still return Ok, and a block longer than the struct is cut to
    // its size. A 24-byte block, for example, ends after MaxBitrate and leaves VbrQuality and the
    // flags alone.
    if (bytes) std::memcpy(&settings_, bytes, std::min(size, sizeof settings_));
    return WriterStatus::Ok;
  }
  return AudioFileWriter::SetBlock(code, bytes, size);
}

std::size_t Mp3FileWriter::GetBlock(std::uint32_t code, std::vector<std::uint8_t>& destination) const {
  // Codes below 0x30000 belong to the base class. Above that, an unknown code returns 0 and leaves
  // `destination` untouched, whereas SetBlock hands unknown codes to the base.
  if (code < 0x30000u) return AudioFileWriter::GetBlock(code, destination);
  if (code == WriterParam::ParamId3v1Tag) {
    destination.assign(tag_.begin(), tag_.end());
    return tag_.size();
  }
  if (code == WriterParam::ParamMp3Settings) {
    const auto* settingsBytes = reinterpret_cast<const std::uint8_t*>(&settings_);
    destination.assign(settingsBytes, settingsBytes + sizeof settings_);
    return sizeof settings_;
  }
  return 0;
}

}  // namespace quorvane
