#pragma once
#include <string>
#include <vector>

#include "engine/MediaGraph.h"

namespace quorvane {

// Lists the graph's video and audio renderers in stream order.
HRESULT FindRenderers(const MediaGraph& graph, std::vector<RendererId>& videoRenderers,
                      std::vector<RendererId>& audioRenderers);

// Renders the source into the graph. Raises SourceMissing when it does not exist,
// SourceUnusable when it can't be opened, is no regular file or is a playlist, and
// PlatformFailure when nothing in it decodes; the message says why.
void RenderSourceOrRaise(MediaGraph& graph, const std::string& path, const std::string& readPath);

// Raises AudioUnsupported, saying why, when the audio renderer can't deliver to a sink making
// this request.
void CheckAudioOrRaise(const MediaGraph& graph, RendererId audio, const AudioRequest& request);

}  // namespace quorvane
