// Feeds one input to the tag readers as a source: the frame walk over every ID3v2 tag, the tag
// library's view of each format's tags, and the pictures. The first byte picks the source's
// extension (which steers the readers, in this list's order); the rest is the whole file, read
// through the path of a memory file, as a conversion reads a source it holds open.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "writers/MetadataTransfer.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {
constexpr const char* kExtensions[] = {".mp3", ".flac", ".ogg", ".opus", ".m4a", ".wma", ".wav",
                                       ".aiff", ".ape", ".wv",   ".tta", ".mka", ".oga"};
constexpr std::size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_log_set_level(AV_LOG_QUIET);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  const std::string name = std::string("source") + kExtensions[data[0] % kExtensionCount];
  const int file = memfd_create("source", MFD_CLOEXEC);
  if (file < 0) std::abort();
  for (std::size_t written = 1; written < size;) {
    const ssize_t n = write(file, data + written, size - written);
    if (n <= 0) std::abort();
    written += static_cast<std::size_t>(n);
  }
  const auto metadata = quorvane::ReadSourceMetadata({name, "/proc/self/fd/" + std::to_string(file)});
  close(file);
  return metadata.pictures.size() > 1000 ? -1 : 0;
}
