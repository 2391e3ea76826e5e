/*
 * Creates input contexts under fixed limits and puts FFmpeg's error codes into words.
 */
#include "media/FFmpegHandles.h"

namespace quorvane {

AVFormatContext* NewInputContext() {
  // The static's initialiser runs once, even under concurrent first calls.
  static const bool bounded = (av_max_alloc(kLargestFFmpegAllocation), true);
  static_cast<void>(bounded);
  AVFormatContext* context = avformat_alloc_context();
  if (context) context->max_streams = kMostInputStreams;
  return context;
}

std::string AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

}  // namespace quorvane
