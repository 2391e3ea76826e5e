#pragma once
#include <vector>

#include "engine/MediaGraph.h"

namespace quorvane {

// Lists the graph's video and audio renderers in stream order.
HRESULT FindRenderers(const MediaGraph& graph, std::vector<RendererId>& videoRenderers,
                      std::vector<RendererId>& audioRenderers);

}  // namespace quorvane
