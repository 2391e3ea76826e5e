#include "cli/AudioLength.h"

#include "media/FFmpegHandles.h"

namespace quorvane::cli {

double AudioSeconds(const std::string& path) {
  AVFormatContext* opened = NewInputContext();
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return 0;
  const FormatContextPtr context(opened);
  // The header gives the length of WAV, of MP3 with its Info frame and of ASF; only other
  // files need their packets read.
  if (context->duration == AV_NOPTS_VALUE && avformat_find_stream_info(context.get(), nullptr) < 0) return 0;
  if (context->duration == AV_NOPTS_VALUE || context->duration < 0) return 0;
  return static_cast<double>(context->duration) / AV_TIME_BASE;
}

}  // namespace quorvane::cli
