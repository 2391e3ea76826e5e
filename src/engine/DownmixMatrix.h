#pragma once
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace quorvane {

// A mix of `input` down to `outputChannels` (one or two) for the layouts libswresample has no
// mix of its own for: channels without names, or names it has no rule for. The front pair (the
// channels named front left and right, else the first two) goes to left and right, every other
// channel to both at -3 dB, an LFE channel nowhere; each output is scaled so that no sum of
// full-scale channels can clip. One row per output channel, one column per input channel;
// empty for other output counts.
std::vector<double> DownmixMatrix(const AVChannelLayout& input, int outputChannels);

}  // namespace quorvane
