#pragma once
#include <string>

namespace quorvane {

// The playing time of a media file in seconds as its container tells it, or a negative value
// when it can't be told (unreadable, unknown format, a stream without a length). Only regular
// files are opened: reading a FIFO or a device would wait for a writer that may never come.
double MediaLengthSeconds(const std::string& path);

}  // namespace quorvane
