/*
 * Joins a source graph to an ASF writer as the profile demands. RenderSource creates the writer,
 * so the output path and the profile can be set only after it. BuildGraph then fits the profile to
 * the source, checks the audio, hands over the output file, and connects the chosen streams while
 * dropping the others. Setup errors raise at once, whereas write errors are read afterwards
 * through OutputResult and OutputProblem.
 */
#include "engine/converters/AsfConverter.h"

#include "media/FFmpegHandles.h"
#include "media/PcmShape.h"
#include "engine/GraphHelpers.h"
#include "engine/converters/MeteredSink.h"

namespace quorvane {
namespace {

// The result points into the caller's vector, which has to outlive it; null when no pin has the
// type.
const AsfInputPin* FirstPinOf(const std::vector<AsfInputPin>& pins, WmStreamType type) {
  for (const auto& pin : pins) {
    if (pin.majorType == type) return &pin;
  }
  return nullptr;
}

}  // namespace

void AsfConverter::RenderSource(const std::string& path, const std::string& readPath) {
  // Comes first, so that a source that can't be rendered raises before a writer exists.
  RenderSourceOrRaise(*graph, path, readPath);
  asfWriter_ = std::make_shared<AsfWriter>();
  asfWriter_->JoinGraph(graph);
}

void AsfConverter::SetOutputPath(const std::string& path) {
  if (!asfWriter_) CTV_CHECK_RESULT(E_POINTER, "no ASF writer");
  CTV_CHECK_RESULT(asfWriter_->SetFileName(path), path);
}

void AsfConverter::UseProfile(const WmProfile& profile) {
  if (!asfWriter_) CTV_CHECK_RESULT(E_POINTER, "no ASF writer");
  CTV_CHECK_RESULT(asfWriter_->ConfigureFilterUsingProfile(profile), profile.GetName());
}

void AsfConverter::UseBuiltInProfile(const std::string& name) {
  if (!asfWriter_ || !profileManager_) CTV_CHECK_RESULT(E_POINTER, "no ASF writer or profile manager");
  std::shared_ptr<WmProfile> profile;
  CTV_CHECK_RESULT(profileManager_->LoadProfileFromResource(name, "TXT", &profile), name);
  // A load that succeeds without giving a profile is refused too, since the profile is
  // dereferenced next.
  if (!profile) CTV_CHECK_RESULT(E_POINTER, name);
  CTV_CHECK_RESULT(asfWriter_->ConfigureFilterUsingProfile(*profile), name);
}

// Needs a configured profile. BuildGraph calls this before it reads the input pins, so that it
// chooses among those of the stripped profile.
HRESULT AsfConverter::StripVideoStreams() {
  std::shared_ptr<WmProfile> profile;
  HRESULT result = asfWriter_->GetCurrentProfile(profile);
  if (Failed(result)) return result;
  const std::uint32_t count = profile->GetStreamCount();
  // Stream 1 stays whatever it is: a profile whose first stream is video keeps it.
  for (std::uint32_t number = 2; number <= count; ++number) {
    WmStreamConfig stream;
    result = profile->GetStreamByNumber(static_cast<std::uint16_t>(number), stream);
    if (Failed(result) || stream.type != WmStreamType::Video) continue;
    result = profile->RemoveStream(stream.streamNumber);
    // Each removal is configured back into the writer before the next stream is looked at.
    if (!Failed(result)) result = asfWriter_->ConfigureFilterUsingProfile(*profile);
  }
  return result;
}

void AsfConverter::BuildGraph() {
  if (!asfWriter_) CTV_CHECK_RESULT(E_POINTER, "no ASF writer");
  CTV_CHECK_RESULT(UseSeekingOf(asfWriter_));
  std::vector<RendererId> videoRenderers;
  std::vector<RendererId> audioRenderers;
  CTV_CHECK_RESULT(FindRenderers(*graph, videoRenderers, audioRenderers));
  // A source without video would leave a video stream in the profile with no pictures to fill it,
  // so it is treated like an audio-only conversion.
  if (AudioOnly || videoRenderers.empty()) CTV_CHECK_RESULT(StripVideoStreams());
  if (audioRenderers.empty()) CTV_RAISE_KIND(ExceptionKind::NothingToConvert, "no audio stream");

  // Kept in a local for the whole method, because audioInput and the video pin point into it.
  const auto pins = asfWriter_->InputPins();
  const AsfInputPin* audioInput = FirstPinOf(pins, WmStreamType::Audio);
  if (!audioInput) CTV_RAISE_KIND(ExceptionKind::NothingToConvert, "the profile has no audio");
  // Connecting creates the file, so the audio is checked first.
  CheckConnectedAudio(audioRenderers, *audioInput);
  // The settled file must reach the writer before the first input is connected. Opening it this
  // late means that a source or profile without usable audio raises before any output is opened.
  if (outputs_) {
    OutputStatus status;
    auto file = outputs_->Open(1, status);
    if (!status.Ok()) CTV_RAISE_KIND(ExceptionKind::OutputFailed, status.reason);
    asfWriter_->UseOutputFile(std::move(file));
  }
  ConnectVideo(videoRenderers, FirstPinOf(pins, WmStreamType::Video));
  ConnectAudio(audioRenderers, *audioInput);
}

void AsfConverter::CheckConnectedAudio(const std::vector<RendererId>& audioRenderers,
                                       const AsfInputPin& audioInput) {
  // A number outside the source's streams matches nothing in ConnectAudio either, so there is no
  // conversion to check.
  if (AudioStreamNumber < 1 || static_cast<std::size_t>(AudioStreamNumber) > audioRenderers.size()) return;
  std::shared_ptr<WmProfile> profile;
  WmStreamConfig config;
  CTV_CHECK_RESULT(asfWriter_->GetCurrentProfile(profile));
  CTV_CHECK_RESULT(profile->GetStreamByNumber(audioInput.streamNumber, config));
  // The writer's input doesn't exist yet, so the format it will ask for is taken from the profile.
  const AudioRequest request{config.audio.sampleRate, config.audio.channels};
  const RendererId audio = audioRenderers[static_cast<std::size_t>(AudioStreamNumber) - 1];
  CheckAudioOrRaise(*graph, audio, request);
  AddNote(graph->AudioDownmixNote(audio, request));
}

// Each renderer is either replaced or dropped. Only the first can be connected, and a null
// videoInput, from a profile without video, drops them all.
void AsfConverter::ConnectVideo(const std::vector<RendererId>& videoRenderers, const AsfInputPin* videoInput) {
  bool first = true;
  for (RendererId video : videoRenderers) {
    if (first && !AudioOnly && videoInput) {
      std::shared_ptr<VideoSink> input;
      CTV_CHECK_RESULT(asfWriter_->ConnectVideoInput(videoInput->streamNumber, input));
      CTV_CHECK_RESULT(graph->ReplaceRenderer(video, std::move(input)));
    } else {
      CTV_CHECK_RESULT(graph->DropBranch(video));
    }
    first = false;
  }
}

void AsfConverter::ConnectAudio(const std::vector<RendererId>& audioRenderers, const AsfInputPin& audioInput) {
  std::int32_t number = 1;
  for (RendererId audio : audioRenderers) {
    if (number == AudioStreamNumber) {
      std::shared_ptr<AudioSink> input;
      CTV_CHECK_RESULT(asfWriter_->ConnectAudioInput(audioInput.streamNumber, input));
      // The meter is shaped by the audio as converted for the encoder, not by the source's own
      // format. The input is asked for that format before it is moved into the MeteredSink, which
      // then takes its place in the graph.
      if (measuredPeak_) {
        MediaType connectionType;
        CTV_CHECK_RESULT(graph->AudioConnectionType(audio, input->RequestedFormat(), connectionType));
        const auto shape = ReadPcmShape(connectionType);
        if (!shape) CTV_RAISE_KIND(ExceptionKind::AudioUnsupported, "the loudness meter can't read this audio");
        meter_ = std::make_shared<LoudnessMeter>(*shape, *measuredPeak_);
        input = std::make_shared<MeteredSink>(std::move(input), meter_);
      }
      CTV_CHECK_RESULT(graph->ReplaceRenderer(audio, std::move(input)));
    } else {
      CTV_CHECK_RESULT(graph->DropBranch(audio));
    }
    ++number;
  }
}

// Without a writer nothing was written, so nothing failed.
HRESULT AsfConverter::OutputResult() const { return asfWriter_ ? asfWriter_->WriteResult() : S_OK; }

std::string AsfConverter::OutputProblem() const {
  if (!asfWriter_) return {};
  // A recorded text comes first, as it says more than the bare code.
  if (std::string problem = asfWriter_->WriteProblem(); !problem.empty()) return problem;
  // The muxer's failures are FFmpeg codes, most of them a system error.
  const HRESULT result = asfWriter_->WriteResult();
  // Negated system errors are small, such as -28 for a full disk, and lie above -65536. Results
  // such as E_FAIL, and FFmpeg's own tagged codes, lie far below it and give an empty text here.
  return Failed(result) && result > -0x10000 ? "writing the file failed: " + AvErrorText(result) : std::string();
}

}  // namespace quorvane
