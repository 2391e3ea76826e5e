// Feeds one input through what a batch does with a file: render it, convert it to WAV or MP3
// and carry its tags over. The first byte picks the source's extension (which steers the tag
// reader) and the output format; the rest is the file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ConversionRunner.h"
#include "settings/EncoderSettings.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {
namespace fs = std::filesystem;

constexpr const char* kExtensions[] = {".wav", ".mp3", ".wma", ".wmv", ".asf", ".rm",  ".ra",
                                       ".avi", ".mpg", ".mov", ".mkv", ".mp4", ".ogg", ".flac"};
constexpr std::size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];
constexpr std::uint8_t kMp3OutputBit = 0x80;

// One folder per fuzzing process, emptied after every input.
const fs::path& WorkFolder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "quorvane-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}

void EmptyFolder(const fs::path& folder) {
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_log_set_level(AV_LOG_QUIET);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return -1;
  const std::uint8_t selector = data[0];
  const fs::path& folder = WorkFolder();
  const std::string source = (folder / "source").string() + kExtensions[(selector & ~kMp3OutputBit) % kExtensionCount];
  {
    std::ofstream out(source, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  quorvane::EncoderSettings settings;
  const bool mp3 = (selector & kMp3OutputBit) != 0;
  settings.General.OutputFormat = mp3 ? 2 : 0;
  quorvane::ConversionRunner runner(settings);
  runner.SetMetadataLog([](const std::string&) {});
  runner.ConvertFile(source, (folder / (mp3 ? "out.mp3" : "out.wav")).string(), "-1", "-1");
  EmptyFolder(folder);
  return 0;
}
