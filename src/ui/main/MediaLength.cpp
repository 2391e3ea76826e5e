#include "ui/main/MediaLength.h"

#include <sys/stat.h>

#include <algorithm>

#include "media/FFmpegHandles.h"
#include "media/FileInput.h"
#include "media/RegularFile.h"

namespace quorvane {
namespace {

double LongestStreamSeconds(const AVFormatContext& context) {
  double longest = -1;
  for (unsigned index = 0; index < context.nb_streams; ++index) {
    const AVStream& stream = *context.streams[index];
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
      longest = std::max(longest, static_cast<double>(stream.duration) * av_q2d(stream.time_base));
  }
  return longest;
}

}  // namespace

double MediaLengthSeconds(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  RegularFile file = RegularFile::Open(path);
  if (!file.IsOpen()) return -1;
  // Through our own input, which shows the file without the pictures no output carries:
  // libavformat would read every one whole, for each file listed.
  const FileInput input(std::move(file));
  const FormatContextPtr context = input.OpenFormat(path);
  if (!context) return -1;
  // Most headers give the length, of the file or of its streams (WAV); only the other files
  // need their first packets read, which takes far longer.
  if (context->duration == AV_NOPTS_VALUE) {
    const double streams = LongestStreamSeconds(*context);
    if (streams >= 0) return streams;
    if (avformat_find_stream_info(context.get(), nullptr) < 0) return -1;
  }
  if (context->duration == AV_NOPTS_VALUE || context->duration < 0) return -1;
  return static_cast<double>(context->duration) / AV_TIME_BASE;
}

}  // namespace quorvane
