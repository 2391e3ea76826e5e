#include "ui/main/MediaLength.h"

#include <sys/stat.h>

#include "media/FFmpegHandles.h"

namespace quorvane {

double MediaLengthSeconds(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return -1;
  const FormatContextPtr context(opened);
  // Most headers give the length; the other files need a look at their first packets.
  if (context->duration == AV_NOPTS_VALUE && avformat_find_stream_info(context.get(), nullptr) < 0) return -1;
  if (context->duration == AV_NOPTS_VALUE || context->duration < 0) return -1;
  return static_cast<double>(context->duration) / AV_TIME_BASE;
}

}  // namespace quorvane
