#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::test {

// A generated fixture, by file name.
std::string MediaPath(const std::string& name);

// The folder of the fixtures kept with the tests (scripts the tests share).
std::string FixturesFolder();

// The command-line program under test.
std::string ConvertProgramPath();

// A fresh folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct ProcessResult {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
  long peakKilobytes = 0;  // the most memory it held (BackgroundProcess only)
};

// Runs a program directly (no shell) and collects what it prints.
ProcessResult RunProcess(const std::vector<std::string>& arguments);

// What an independent reader (sox) sees in an audio file.
struct AudioFacts {
  std::int64_t samples = -1;  // per channel
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::string encoding;
};
AudioFacts ReadAudioFacts(const std::string& path);

// The bytes of a RIFF/WAVE file's "data" chunk, found by walking its chunks.
std::vector<std::uint8_t> WavDataBytes(const std::string& path);

// The PCM an independent decoder (the ffmpeg command line) makes of a file: 16-bit
// interleaved, at the stream's own rate and channel count.
std::vector<std::uint8_t> DecodeWithFfmpeg(const std::string& path, int audioStream = 0);

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// A file name as a test's name: every character but letters and digits becomes "_".
std::string TestName(const std::string& text);

// Holds the process's file size limit low while it lives, as a full disk would: writes past
// the limit fail (and the signal they raise is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  std::uint64_t savedLimit_ = 0;
  void (*savedHandler_)(int) = nullptr;
};
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace quorvane::test
