/*
 * Builds a graph in which each wanted audio stream ends in its own sink and file writer, while
 * video and unwanted audio branches are dropped. The source must be rendered and the output,
 * format, group and loudness settings made before BuildGraph, because the writers are created and
 * opened there. Any gain and meter are attached to a stream's sink before the sink goes into the
 * graph. The sinks share one failure record, from which the result and the problem text are read.
 */
#include "engine/converters/Mp3Converter.h"

#include "media/FFmpegHandles.h"
#include "engine/GraphHelpers.h"
#include "media/PcmShape.h"
#include "output/OutputNames.h"
#include "writers/EncodedAudioWriter.h"
#include "writers/LameMp3Writer.h"
#include "writers/ParallelFlacWriter.h"
#include "writers/ParallelLameMp3Writer.h"
#include "writers/ParallelOpusWriter.h"
#include "writers/WavFileWriter.h"

namespace quorvane {

// Made here so that OutputResult and OutputProblem can be called before any sink exists.
Mp3Converter::Mp3Converter() : outputFailure_(std::make_shared<WriterFailure>()) {}

namespace {
// LAME encodes mono and stereo input.
constexpr int kMp3MaxChannels = 2;

// The PCM bytes of `duration` (100-ns units) in this type; -1 when the length is unknown.
std::int64_t PcmBytesOf(std::int64_t duration, const MediaType& type) {
  const auto wave = ReadWaveFormat(type);
  if (duration < 0 || !wave) return -1;
  // For 2.5 s at 176,400 bytes per second: 25,000,000 * 176,400 / 10,000,000 = 441,000 bytes.
  return av_rescale(duration, wave->avgBytesPerSec, 10'000'000);
}
}  // namespace

void Mp3Converter::RenderSource(const std::string& path, const std::string& readPath) {
  RenderSourceOrRaise(*graph, path, readPath);
}

std::string Mp3Converter::StreamFileName(int streamNumber) const {
  return streamNumber == 1 ? outputPath_ : StreamOutputName(outputPath_, streamNumber);
}

int Mp3Converter::AudioStreamCount() const { return static_cast<int>(graph->Renderers(RendererKind::Audio).size()); }

std::shared_ptr<OutputFile> Mp3Converter::OpenOutput(int streamNumber) {
  // BuildGraph also tests outputs_, to tell this null from that of a stream left out.
  if (!outputs_) return nullptr;
  OutputStatus status;
  auto file = outputs_->Open(streamNumber, status);
  if (!status.Ok()) CTV_RAISE_KIND(ExceptionKind::OutputFailed, status.reason);
  return file;
}

// An encoded format wins over the MP3 switch, and WAV remains when neither applies. A parallel
// writer needs both more than one instance and a stream that its Suits test accepts; otherwise the
// single writer is used.
std::unique_ptr<AudioFileWriter> Mp3Converter::CreateWriter(const MediaType& connectionType) const {
  if (encodedFormat_) {
    if (encoderInstances_ > 1 && ParallelFlacWriter::Suits(*encodedFormat_))
      return std::make_unique<ParallelFlacWriter>(*encodedFormat_, encoderInstances_);
    if (encoderInstances_ > 1 && ParallelOpusWriter::Suits(*encodedFormat_, connectionType))
      return std::make_unique<ParallelOpusWriter>(*encodedFormat_, encoderInstances_);
    return std::make_unique<EncodedAudioWriter>(*encodedFormat_);
  }
  if (!mp3Output_) return std::make_unique<WavFileWriter>();
  std::unique_ptr<AudioFileWriter> writer;
  if (encoderInstances_ > 1 && ParallelLameMp3Writer::Suits(mp3Settings_, connectionType)) {
    writer = std::make_unique<ParallelLameMp3Writer>(encoderInstances_);
  } else {
    writer = std::make_unique<LameMp3Writer>();
  }
  writer->SetBlock(WriterParam::ParamMp3Settings, &mp3Settings_, sizeof mp3Settings_);
  return writer;
}

AudioRequest Mp3Converter::StreamRequest() const {
  // The encoders read 16-bit, 32-bit and float samples: each source keeps its depth. More
  // channels than LAME takes are downmixed to stereo; the other encoders take up to eight, each
  // in its own place, and refuse more. WAV output keeps every channel.
  return encodedFormat_ ? AudioRequest{0, 0, EncodedAudioWriter::kMaxChannels, SampleFormats::NativeDepth, false}
         : mp3Output_   ? AudioRequest{0, 0, kMp3MaxChannels, SampleFormats::NativeDepth, true}
                        : AudioRequest{};
}

void Mp3Converter::AttachLoudness(GrabberSink& sink, const MediaType& connectionType, int streamNumber) {
  if (!loudness_.Any()) return;
  const auto shape = ReadPcmShape(connectionType);
  if (!shape) CTV_RAISE_KIND(ExceptionKind::AudioUnsupported, "the loudness meter can't read this audio");
  auto meter = std::make_shared<LoudnessMeter>(
      *shape, loudness_.truePeak ? LoudnessMeter::Peak::True : LoudnessMeter::Peak::Sample);
  std::optional<PcmGain> gain;
  // Gains go by stream number: with two gains, stream 2 takes gainsDb_[1] and stream 3 is measured
  // unscaled.
  if (static_cast<std::size_t>(streamNumber) <= gainsDb_.size()) {
    gain.emplace(*shape, DecibelsToFactor(gainsDb_[static_cast<std::size_t>(streamNumber) - 1]));
  }
  sink.SetLoudness(meter, std::move(gain));
  // Only streams that get a sink add a meter, so an index here is not a stream number.
  meters_.push_back(std::move(meter));
}

void Mp3Converter::BuildGraph() {
  std::vector<RendererId> videoRenderers;
  std::vector<RendererId> audioRenderers;
  CTV_CHECK_RESULT(FindRenderers(*graph, videoRenderers, audioRenderers));
  if (audioRenderers.empty()) CTV_RAISE_KIND(ExceptionKind::NothingToConvert);
  for (RendererId video : videoRenderers) CTV_CHECK_RESULT(graph->DropBranch(video));

  const AudioRequest request = StreamRequest();
  // Every stream is checked before the first output is created.
  for (RendererId audio : audioRenderers) CheckAudioOrRaise(*graph, audio, request);
  // Counts dropped streams too, so a stream's number, file name and gain don't depend on which
  // others are written.
  int streamNumber = 1;
  for (RendererId audio : audioRenderers) {
    MediaType connectionType;
    CTV_CHECK_RESULT(graph->AudioConnectionType(audio, request, connectionType));
    // A first of 2 and a count of 3 take streams 2, 3 and 4. A negative count leaves the group
    // open at its end.
    const bool inGroup =
        streamNumber >= groupFirst_ && (groupCount_ < 0 || streamNumber < groupFirst_ + groupCount_);
    if (!inGroup) {
      CTV_CHECK_RESULT(graph->DropBranch(audio));
      ++streamNumber;
      continue;
    }
    const auto file = OpenOutput(streamNumber);
    if (outputs_ && !file) {
      // The batch leaves this stream's output out.
      CTV_CHECK_RESULT(graph->DropBranch(audio));
      ++streamNumber;
      continue;
    }
    auto writer = CreateWriter(connectionType);
    writer->SetText(WriterParam::ParamOutputFileName, file ? file->FinalPath() : StreamFileName(streamNumber));
    // A WAV writer keeps room for 64-bit sizes when the whole source may need them.
    writer->SetNumber(WriterParam::ParamExpectedDataBytes, PcmBytesOf(Duration(), connectionType));
    writer->UseOutputFile(file);
    // Trouble with the output itself is raised as OutputFailed with the writer's own text; any
    // other refusal becomes E_FAIL with the status text.
    if (const WriterStatus opened = writer->Open(connectionType); Failed(opened)) {
      if (!writer->OutputProblem().empty()) CTV_RAISE_KIND(ExceptionKind::OutputFailed, writer->OutputProblem());
      CTV_CHECK_RESULT(E_FAIL, WriterStatusText(opened));
    }
    AddNote(graph->AudioDownmixNote(audio, request));
    auto sink = std::make_shared<GrabberSink>(std::move(writer), request, outputFailure_);
    AttachLoudness(*sink, connectionType, streamNumber);
    // Must come before the move below, which gives the local pointer away. After the loop this
    // names the last stream written.
    currentSink_ = sink;
    CTV_CHECK_RESULT(graph->ReplaceRenderer(audio, std::move(sink)));
    ++streamNumber;
  }
}

std::int64_t Mp3Converter::CurrentPosition() {
  if (const auto sink = currentSink_.lock()) {
    // Seconds become 100-ns units, so 1.5 s gives 15,000,000. At -1, or when the sink is gone, the
    // base class answers instead.
    const auto position = static_cast<std::int64_t>(sink->LastSampleTime() * 10'000'000.0);
    if (position != -1) return position;
  }
  return Converter::CurrentPosition();
}

// The writers' failures become the engine's: E_FAIL, with the cause in OutputProblem.
HRESULT Mp3Converter::OutputResult() const { return outputFailure_->Occurred() ? E_FAIL : S_OK; }

std::string Mp3Converter::OutputProblem() const { return outputFailure_->Problem(); }

}  // namespace quorvane
