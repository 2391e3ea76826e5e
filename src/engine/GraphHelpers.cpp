#include "engine/GraphHelpers.h"

namespace quorvane {

HRESULT FindRenderers(const MediaGraph& graph, std::vector<RendererId>& videoRenderers,
                      std::vector<RendererId>& audioRenderers) {
  for (RendererId video : graph.Renderers(RendererKind::Video)) videoRenderers.push_back(video);
  for (RendererId audio : graph.Renderers(RendererKind::Audio)) audioRenderers.push_back(audio);
  return S_OK;
}

}  // namespace quorvane
