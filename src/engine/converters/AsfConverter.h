#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Converter.h"
#include "engine/LoudnessMeter.h"
#include "engine/converters/AsfWriter.h"
#include "engine/converters/WmProfile.h"
#include "engine/converters/WmProfileManager.h"
#include "output/SourceOutputs.h"

namespace quorvane {

// Converts a source to a Windows Media file through the ASF writer: the source's first
// audio stream, and its first video stream when the profile has video too. Calling order:
// SetProfileManager, RenderSource, SetOutputPath, SetRange, AudioOnly, DisableClock,
// UseProfile or UseBuiltInProfile, Run.
class AsfConverter : public Converter {
 public:
  // Raises as RenderSourceOrRaise does.
  // readPath: where the bytes are read, as MediaGraph::RenderFile takes it.
  void RenderSource(const std::string& path, const std::string& readPath = {});
  void SetOutputPath(const std::string& path);
  // The settled output to write into; without it the writer makes its file by name.
  void SetOutputs(std::shared_ptr<SourceOutputs> outputs) { outputs_ = std::move(outputs); }
  // Not owned; used by UseBuiltInProfile.
  void SetProfileManager(WmProfileManager* manager) { profileManager_ = manager; }
  void UseProfile(const WmProfile& profile);
  // A profile document compiled into the program, such as "PROFILE_AV9".
  void UseBuiltInProfile(const std::string& name);

  void BuildGraph() override;
  HRESULT OutputResult() const override;
  std::string OutputProblem() const override;

  // True: video streams are always removed from the writer's profile.
  bool AudioOnly = false;
  // Which audio stream is written, counted from 1 in stream order.
  std::int32_t AudioStreamNumber = 1;

  // Measures what the audio encoder receives (its peak kind as asked).
  void MeasureLoudness(LoudnessMeter::Peak peak) { measuredPeak_ = peak; }
  // The written audio stream's meter, once built; null when nothing is measured.
  const std::shared_ptr<LoudnessMeter>& Meter() const { return meter_; }

 private:
  HRESULT StripVideoStreams();
  // Raises AudioUnsupported when the audio stream to be written can't be converted for the
  // profile; notes a downmix.
  void CheckConnectedAudio(const std::vector<RendererId>& audioRenderers, const AsfInputPin& audioInput);
  void ConnectVideo(const std::vector<RendererId>& videoRenderers, const AsfInputPin* videoInput);
  void ConnectAudio(const std::vector<RendererId>& audioRenderers, const AsfInputPin& audioInput);

  std::shared_ptr<AsfWriter> asfWriter_;
  WmProfileManager* profileManager_ = nullptr;
  std::shared_ptr<SourceOutputs> outputs_;
  std::optional<LoudnessMeter::Peak> measuredPeak_;
  std::shared_ptr<LoudnessMeter> meter_;
};

}  // namespace quorvane
