/*
 * Turns a graph's refusals and failed results into exceptions that carry a kind and a readable
 * reason, and lists its renderers by kind.
 */
#include "engine/GraphHelpers.h"

#include "engine/CTVException.h"

namespace quorvane {

HRESULT FindRenderers(const MediaGraph& graph, std::vector<RendererId>& videoRenderers,
                      std::vector<RendererId>& audioRenderers) {
  // Appends without clearing, so ids already in the caller's vectors stay in front.
  for (RendererId video : graph.Renderers(RendererKind::Video)) videoRenderers.push_back(video);
  for (RendererId audio : graph.Renderers(RendererKind::Audio)) audioRenderers.push_back(audio);
  return S_OK;
}

void RenderSourceOrRaise(MediaGraph& graph, const std::string& path, const std::string& readPath) {
  const HRESULT rendered = graph.RenderFile(path, readPath);
  // A refusal recorded by the graph is tested before the result code, so its own kind and reason
  // reach the user.
  if (const auto& refusal = graph.Refusal()) CTV_RAISE_KIND(refusal->kind, refusal->reason);
  if (rendered == AVERROR_INVALIDDATA) CTV_RAISE_KIND(ExceptionKind::SourceUnusable, "not a media file FFmpeg recognises");
  if (rendered == VFW_E_CANNOT_RENDER)
    CTV_RAISE_KIND(ExceptionKind::NothingToConvert, "it has no audio stream that can be decoded");
  CTV_CHECK_RESULT(rendered, "opening it failed: " + AvErrorText(rendered));
}

void CheckAudioOrRaise(const MediaGraph& graph, RendererId audio, const AudioRequest& request) {
  // An empty text means the renderer can deliver.
  const std::string refusal = graph.AudioRefusal(audio, request);
  if (!refusal.empty()) CTV_RAISE_KIND(ExceptionKind::AudioUnsupported, refusal);
}

}  // namespace quorvane
