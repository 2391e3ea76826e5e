#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Converter.h"
#include "engine/LoudnessMeter.h"
#include "engine/LoudnessRequest.h"
#include "engine/converters/GrabberSink.h"
#include "output/SourceOutputs.h"
#include "writers/EncodedFormat.h"
#include "writers/Mp3EncoderSettings.h"

namespace quorvane {

// Converts every audio stream of a source to its own file: WAV, MP3 when MP3 output is on,
// or a format encoded with FFmpeg when one is set. Video is dropped. The first stream goes to the output path, the n-th to "name(n).ext".
class Mp3Converter : public Converter {
 public:
  Mp3Converter();

  void SetMp3Output(bool on) { mp3Output_ = on; }
  // Handed to the encoder of every stream when MP3 output is on.
  void SetMp3Settings(const Mp3EncoderSettings& settings) { mp3Settings_ = settings; }
  // Every stream is encoded in this format, whatever SetMp3Output says.
  void SetEncodedOutput(EncodedFormat format) { encodedFormat_ = std::move(format); }
  // More than one lets a stream's MP3, FLAC or Opus encoding run on that many encoders at once.
  void SetEncoderInstances(unsigned instances) { encoderInstances_ = instances; }
  // Raises as RenderSourceOrRaise does.
  // readPath: where the bytes are read, as MediaGraph::RenderFile takes it.
  void RenderSource(const std::string& path, const std::string& readPath = {});
  void SetOutputPath(const std::string& path) { outputPath_ = path; }
  // The settled outputs to write into; without them each writer makes its file by name.
  void SetOutputs(std::shared_ptr<SourceOutputs> outputs) { outputs_ = std::move(outputs); }
  std::string StreamFileName(int streamNumber) const;
  // Converts only the audio streams numbered `first` to `first + count - 1` (from 1) and drops
  // the rest; all of them when never set.
  void SetStreamGroup(int first, int count) {
    groupFirst_ = first;
    groupCount_ = count;
  }
  // The source's audio streams, once it is rendered.
  int AudioStreamCount() const;
  // Measures what each stream's encoder receives, after scaling stream n's audio by
  // gainsDb[n-1] when there is one.
  void SetLoudness(const LoudnessRequest& request, std::vector<double> gainsDb) {
    loudness_ = request;
    gainsDb_ = std::move(gainsDb);
  }
  // The meters of the streams written, in stream order; empty when nothing is measured.
  const std::vector<std::shared_ptr<LoudnessMeter>>& Meters() const { return meters_; }
  // What every stream's sink asks of the graph.
  AudioRequest StreamRequest() const;

  void BuildGraph() override;
  std::int64_t CurrentPosition() override;
  HRESULT OutputResult() const override;
  std::string OutputProblem() const override;

 private:
  std::unique_ptr<AudioFileWriter> CreateWriter(const MediaType& connectionType) const;
  // The settled output of a stream; null without settled outputs or when the batch leaves it out.
  std::shared_ptr<OutputFile> OpenOutput(int streamNumber);
  // Gives a stream's sink its meter and gain when loudness is asked for.
  void AttachLoudness(GrabberSink& sink, const MediaType& connectionType, int streamNumber);

  std::weak_ptr<GrabberSink> currentSink_;
  bool mp3Output_ = true;
  Mp3EncoderSettings mp3Settings_;
  std::optional<EncodedFormat> encodedFormat_;
  unsigned encoderInstances_ = 1;
  std::string outputPath_;
  int groupFirst_ = 1;
  int groupCount_ = -1;
  std::shared_ptr<SourceOutputs> outputs_;
  std::shared_ptr<WriterFailure> outputFailure_;
  LoudnessRequest loudness_;
  std::vector<double> gainsDb_;
  std::vector<std::shared_ptr<LoudnessMeter>> meters_;
};

}  // namespace quorvane
