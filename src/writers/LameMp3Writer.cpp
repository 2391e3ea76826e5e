#include "writers/LameMp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "writers/EncoderTrace.h"

namespace quorvane {
namespace {

// MPEG-1, MPEG-2 and MPEG-2.5 sample rates, by row.
constexpr std::array<std::array<std::int32_t, 3>, 3> kSampleRates = {{
    {32000, 44100, 48000},
    {16000, 22050, 24000},
    {8000, 11025, 12000},
}};

// The largest MPEG audio layer III frame: 320 kbit/s at 32 kHz, or 160 kbit/s at 8 kHz.
constexpr std::size_t kLargestFrameBytes = 1441;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool KeepsInputRate(const Mp3EncoderSettings& settings) {
  return settings.TargetRate == -1 || settings.TargetRate == 0;
}

// A target rate of the table is met exactly, in the row that holds it. Otherwise the rate
// asked for (the target, or the input's rate) is raised to the first rate of the MpegRow row
// that reaches it, and capped at the row's highest: the encoder resamples to that.
std::optional<std::int32_t> OutputSampleRate(const Mp3EncoderSettings& settings, std::uint32_t inputRate) {
  if (!KeepsInputRate(settings)) {
    for (const auto& row : kSampleRates) {
      if (std::find(row.begin(), row.end(), settings.TargetRate) != row.end()) return settings.TargetRate;
    }
  }
  if (settings.MpegRow < 0 || settings.MpegRow >= static_cast<std::int32_t>(kSampleRates.size())) return std::nullopt;
  const auto& row = kSampleRates[static_cast<std::size_t>(settings.MpegRow)];
  // Compared unsigned, so a negative target other than -1 takes the row's highest rate.
  const std::uint32_t requested =
      KeepsInputRate(settings) ? inputRate : static_cast<std::uint32_t>(settings.TargetRate);
  for (const std::int32_t rate : row) {
    if (static_cast<std::uint32_t>(rate) >= requested) return rate;
  }
  return row.back();
}

MPEG_mode OutputMode(std::int8_t channelMode, std::uint16_t inputChannels) {
  if (inputChannels == 1) return MONO;
  switch (channelMode) {
    case 0:
      return STEREO;
    case 2:
      return DUAL_CHANNEL;
    case 3:
      return MONO;  // LAME downmixes the two input channels
    default:
      return JOINT_STEREO;
  }
}

// Every encoder option the writer sets, in one place.
void ConfigureEncoder(lame_t encoder, const Mp3EncoderSettings& settings, const WaveFormat& input,
                      std::int32_t outputRate) {
  lame_set_in_samplerate(encoder, static_cast<int>(input.samplesPerSec));
  lame_set_num_channels(encoder, input.channels);
  lame_set_out_samplerate(encoder, outputRate);
  lame_set_mode(encoder, OutputMode(settings.ChannelMode, input.channels));
  lame_set_force_ms(encoder, settings.ForcedMidSide ? 1 : 0);
  lame_set_quality(encoder, settings.Quality);
  if (settings.Method == 1) {
    lame_set_VBR(encoder, vbr_off);
    lame_set_brate(encoder, settings.Bitrate);
    lame_set_bWriteVbrTag(encoder, 0);
  } else {
    lame_set_VBR(encoder, vbr_mtrh);
    lame_set_VBR_q(encoder, std::clamp(settings.VbrQuality, 0, 9));
    lame_set_VBR_min_bitrate_kbps(encoder, settings.Bitrate);
    lame_set_VBR_max_bitrate_kbps(encoder, settings.MaxBitrate);
    lame_set_bWriteVbrTag(encoder, 1);
  }
  // Every frame carries its own data: a frame cut out of the stream still decodes.
  lame_set_disable_reservoir(encoder, 1);
  lame_set_copyright(encoder, settings.Copyright ? 1 : 0);
  lame_set_original(encoder, settings.Original ? 1 : 0);
  lame_set_extension(encoder, settings.Private ? 1 : 0);
  lame_set_error_protection(encoder, settings.Crc ? 1 : 0);
  lame_set_emphasis(encoder, 0);
  // The writer appends its own ID3v1 tag; the source's tags are copied in afterwards.
  lame_set_write_id3tag_automatic(encoder, 0);
}

std::uint32_t SyncSafe(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0] & 0x7F) << 21 | static_cast<std::uint32_t>(bytes[1] & 0x7F) << 14 |
         static_cast<std::uint32_t>(bytes[2] & 0x7F) << 7 | static_cast<std::uint32_t>(bytes[3] & 0x7F);
}

// Writes the encoder's Info frame over the placeholder frame it emitted first. That frame
// starts the file, unless an ID3v2 tag was put in front of it.
bool WriteOverFirstFrame(int file, const std::vector<std::uint8_t>& frame) {
  std::array<std::uint8_t, 10> head{};
  if (pread(file, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size())) return false;
  off_t offset = 0;
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3') {
    const bool hasFooter = (head[5] & 0x10) != 0;
    offset = static_cast<off_t>(10 + SyncSafe(&head[6]) + (hasFooter ? 10 : 0));
    if (pread(file, head.data(), 2, offset) != 2) return false;
  }
  const bool isFrameHeader = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
  return isFrameHeader && pwrite(file, frame.data(), frame.size(), offset) == static_cast<ssize_t>(frame.size());
}

}  // namespace

void LameMp3Writer::EncoderCloser::operator()(lame_global_struct* encoder) const { lame_close(encoder); }

LameMp3Writer::Id3v1Tag LameMp3Writer::EmptyId3v1Tag() {
  Id3v1Tag tag{};
  tag[0] = 'T';
  tag[1] = 'A';
  tag[2] = 'G';
  tag[kId3v1TagBytes - 1] = 12;
  return tag;
}

LameMp3Writer::LameMp3Writer() : tag_(EmptyId3v1Tag()) {}

bool LameMp3Writer::AcceptsFormat(const MediaType& type) const {
  if (!AudioFileWriter::AcceptsFormat(type)) return false;
  const auto wave = ReadWaveFormat(type);
  return wave && wave->bitsPerSample == 16 && (wave->channels == 1 || wave->channels == 2);
}

std::int32_t LameMp3Writer::Open(const MediaType& type) {
  if (!AcceptsFormat(type)) return WriterResult::FormatNotAccepted;
  const WaveFormat input = *ReadWaveFormat(type);
  const std::int32_t traceRate = settings_.TargetRate == -1 ? 0 : settings_.TargetRate;
  EncoderTrace(std::to_string(input.samplesPerSec) + ", " + std::to_string(traceRate));

  // Everything that can fail without touching the disk comes first, so a refused Open leaves
  // no file behind.
  Encoder encoder;
  const auto outputRate = OutputSampleRate(settings_, input.samplesPerSec);
  if (outputRate && input.samplesPerSec > 0) encoder.reset(lame_init());
  if (encoder) {
    ConfigureEncoder(encoder.get(), settings_, input, *outputRate);
    if (lame_init_params(encoder.get()) < 0 || lame_get_framesize(encoder.get()) <= 0) encoder.reset();
  }
  EncoderTrace(std::to_string(settings_.Bitrate));
  if (!encoder) return WriterResult::EncoderInitFailed;

  // The encoder reports its chunk as frame size × channels samples, and the chunk holds that
  // many samples for each channel: two MP3 frames' worth of stereo input per call.
  const auto samplesPerChunk = static_cast<std::size_t>(lame_get_framesize(encoder.get())) * input.channels;
  try {
    chunk_.assign(samplesPerChunk * input.channels, 0);
    // LAME's bound for the output of one call: 1.25 × samples per channel + 7200 bytes,
    // counted at the output rate, which may be far above the input's.
    const auto rateRatio = (static_cast<std::size_t>(*outputRate) + input.samplesPerSec - 1) / input.samplesPerSec;
    mp3Buffer_.assign(samplesPerChunk * std::max<std::size_t>(rateRatio, 1) * 5 / 4 + 7200, 0);
  } catch (const std::bad_alloc&) {
    return WriterResult::NoOutputBuffer;
  }
  if (CreateOutputFile() < 0) return WriterResult::CreateFailed;
  AudioFileWriter::Open(type);
  encoder_ = std::move(encoder);
  channels_ = input.channels;
  chunkBytes_ = chunk_.size() * sizeof(std::int16_t);
  chunkFill_ = 0;
  streamFailure_ = WriterResult::Ok;
  return WriterResult::Ok;
}

std::int32_t LameMp3Writer::Write(const std::uint8_t* bytes, std::uint32_t count) {
  if (streamFailure_ < 0) return streamFailure_;
  if (!encoder_) return WriterResult::WriteFailed;
  while (count > 0) {
    const std::size_t taken = std::min<std::size_t>(chunkBytes_ - chunkFill_, count);
    std::memcpy(ChunkBytes() + chunkFill_, bytes, taken);
    chunkFill_ += taken;
    bytes += taken;
    count -= static_cast<std::uint32_t>(taken);
    if (chunkFill_ == chunkBytes_) {
      const std::int32_t encoded = EncodeChunk(chunkFill_);
      if (encoded < 0) return streamFailure_ = encoded;
      chunkFill_ = 0;
    }
  }
  return WriterResult::Ok;
}

std::int32_t LameMp3Writer::EncodeChunk(std::size_t byteCount) {
  // A trailing partial sample frame of the last chunk can't be encoded and is dropped.
  const auto frames = static_cast<int>(byteCount / sizeof(std::int16_t) / channels_);
  const auto room = static_cast<int>(mp3Buffer_.size());
  EncoderTrace("**********begin*************************");
  const int produced =
      channels_ == 2
          ? lame_encode_buffer_interleaved(encoder_.get(), chunk_.data(), frames, mp3Buffer_.data(), room)
          : lame_encode_buffer(encoder_.get(), chunk_.data(), chunk_.data(), frames, mp3Buffer_.data(), room);
  EncoderTrace("**********end*********\n");
  if (produced < 0) {
    encoder_.reset();
    return WriterResult::EncodeFailed;
  }
  return WriteBytes(mp3Buffer_.data(), static_cast<std::size_t>(produced));
}

std::int32_t LameMp3Writer::FlushEncoder() {
  const int produced = lame_encode_flush(encoder_.get(), mp3Buffer_.data(), static_cast<int>(mp3Buffer_.size()));
  if (produced < 0) return WriterResult::FlushFailed;
  return WriteBytes(mp3Buffer_.data(), static_cast<std::size_t>(produced));
}

std::vector<std::uint8_t> LameMp3Writer::InfoFrame() const {
  std::vector<std::uint8_t> frame(kLargestFrameBytes);
  std::size_t size = lame_get_lametag_frame(encoder_.get(), frame.data(), frame.size());
  if (size > frame.size()) {
    frame.resize(size);
    size = lame_get_lametag_frame(encoder_.get(), frame.data(), frame.size());
  }
  frame.resize(size <= frame.size() ? size : 0);
  return frame;
}

std::int32_t LameMp3Writer::Close() {
  if (!StoredMediaType()) return AudioFileWriter::Close();
  // After a failed encode the encoder is gone, and after a failed write the file has lost
  // data: then nothing more is encoded, but the tag is still appended and the file closed,
  // so that what reached the disk is a well-formed MP3 file. Close reports the failure.
  std::int32_t result = streamFailure_;
  if (result >= 0 && chunkFill_ > 0) result = EncodeChunk(chunkFill_);
  if (result >= 0) result = FlushEncoder();
  const std::vector<std::uint8_t> infoFrame =
      result >= 0 && IsVariableBitrate() ? InfoFrame() : std::vector<std::uint8_t>();
  encoder_.reset();
  chunk_ = {};
  mp3Buffer_ = {};
  chunkBytes_ = 0;
  chunkFill_ = 0;

  const std::int32_t tagResult = WriteBytes(tag_.data(), tag_.size());
  const std::int32_t closeResult = CloseOutputFile();
  AudioFileWriter::Close();
  if (result >= 0) result = tagResult;
  if (result >= 0) result = closeResult;
  if (result >= 0 && !infoFrame.empty() && !WriteOverFirstFrame(OutputDescriptor(), infoFrame)) {
    NoteWriteError(errno);
    result = WriterResult::WriteFailed;
  }
  return FinishOutputFile(result);
}

std::int32_t LameMp3Writer::SetBlock(std::uint32_t code, const void* bytes, std::size_t size) {
  if (code == WriterParam::ParamId3v1Tag) {
    if (bytes) std::memcpy(tag_.data(), bytes, std::min(size, tag_.size()));
    return WriterResult::Ok;
  }
  if (code == WriterParam::ParamMp3Settings) {
    if (bytes) std::memcpy(&settings_, bytes, std::min(size, sizeof settings_));
    return WriterResult::Ok;
  }
  return AudioFileWriter::SetBlock(code, bytes, size);
}

std::size_t LameMp3Writer::GetBlock(std::uint32_t code, std::vector<std::uint8_t>& destination) const {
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
