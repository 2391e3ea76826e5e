/*
 * Gives tests their files, external tools and process limits. RunProcess is the base:
 * ReadAudioFacts asks soxi through it, and DecodeWithFfmpeg has ffmpeg write a WAV into a TempDir
 * and then takes the bare samples out with WavDataBytes. RunProcess reports a failing program in
 * its result, while the helpers built on it throw, so a test can't go on with facts that were
 * never read. FileSizeLimit changes state of the whole process and restores it when it goes.
 */
#include "support/TestMedia.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quorvane::test {
namespace fs = std::filesystem;

std::string MediaPath(const std::string& name) { return (fs::path(QUORVANE_TEST_MEDIA_DIR) / name).string(); }

std::string FixturesFolder() { return QUORVANE_TEST_FIXTURES_DIR; }

std::string ConvertProgramPath() { return QUORVANE_CONVERT_PATH; }

TempDir::TempDir() {
  std::random_device random;
  path_ = fs::temp_directory_path() / ("quorvane-test-" + std::to_string(random()) + std::to_string(getpid()));
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  // The overload with an error code is taken so that a folder that can't be removed does not throw
  // out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

namespace {

std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 4096> chunk{};
  ssize_t n;
  while ((n = read(fd, chunk.data(), chunk.size())) > 0) text.append(chunk.data(), static_cast<std::size_t>(n));
  return text;
}

}  // namespace

// The first argument names the program and is looked up in PATH, so the list must not be empty.
// Blocks until the program has ended and its pipes are closed. A program that can't be started
// gives a result with a message in `errors`, not an exception.
ProcessResult RunProcess(const std::vector<std::string>& arguments) {
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, outPipe[0]);
  posix_spawn_file_actions_addclose(&actions, errPipe[0]);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // As long as this process held the write ends, ReadAll would never see the end of the streams.
  close(outPipe[1]);
  close(errPipe[1]);
  ProcessResult result;
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    result.errors = "cannot start " + arguments.front();
    return result;
  }
  // Both pipes are drained at once: a program stuck on a full error pipe would never close its
  // output, and reading one after the other would hang. The two threads write different members of
  // `result`, so no lock is needed.
  std::thread errReader([&] { result.errors = ReadAll(errPipe[0]); });
  result.output = ReadAll(outPipe[0]);
  errReader.join();
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  // Waiting comes after the reading, since a program with unread output might never end.
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

AudioFacts ReadAudioFacts(const std::string& path) {
  AudioFacts facts;
  const auto query = [&](const char* flag) {
    const auto r = RunProcess({"soxi", flag, path});
    if (r.exitCode != 0) throw std::runtime_error("soxi cannot read " + path + ": " + r.errors);
    return r.output;
  };
  // The number conversions stop at the newline soxi prints; only the encoding, kept as text, has
  // to be trimmed.
  facts.samples = std::stoll(query("-s"));
  facts.channels = std::stoi(query("-c"));
  facts.sampleRate = std::stoi(query("-r"));
  facts.bitsPerSample = std::stoi(query("-b"));
  facts.encoding = query("-e");
  while (!facts.encoding.empty() && (facts.encoding.back() == '\n' || facts.encoding.back() == ' '))
    facts.encoding.pop_back();
  return facts;
}

std::vector<std::uint8_t> WavDataBytes(const std::string& path) {
  const auto bytes = ReadFileBytes(path);
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 |
                               static_cast<std::uint32_t>(bytes[at + 7]) << 24;
    if (std::string(reinterpret_cast<const char*>(&bytes[at]), 4) == "data") {
      // A data size larger than the file is cut to the bytes present: with the chunk at 36 of a
      // 1044-byte file, a size of 5000 gives the 1000 bytes from 44 on.
      const std::size_t end = std::min(bytes.size(), at + 8 + size);
      return {bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), bytes.begin() + static_cast<std::ptrdiff_t>(end)};
    }
    at += 8 + size + (size & 1u);
  }
  throw std::runtime_error("no data chunk in " + path);
}

std::vector<std::uint8_t> DecodeWithFfmpeg(const std::string& path, int audioStream) {
  TempDir dir;
  const auto out = dir.File("decoded.wav");
  // "0:a:1" is the second audio stream, whatever video streams come before it. The samples are
  // always made 16-bit, so sources of different depth yield comparable bytes.
  const auto r = RunProcess({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-map",
                             "0:a:" + std::to_string(audioStream), "-c:a", "pcm_s16le", "-f", "wav", out});
  if (r.exitCode != 0) throw std::runtime_error("ffmpeg cannot decode " + path + ": " + r.errors);
  return WavDataBytes(out);
}

// Makes text fit for a GoogleTest parameter name: "a-b.wav" becomes "a_b_wav". Texts that differ
// only in replaced characters end up with the same name.
std::string TestName(const std::string& text) {
  std::string name = text;
  for (auto& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedLimit_ = limit.rlim_cur;
  // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with EFBIG
  // instead. It is ignored before the limit drops, and the destructor goes the other way round.
  // Programs started meanwhile inherit the limit, and those started by RunProcess the ignored
  // signal too.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered; with the hard limit left alone, the destructor can raise it
  // again without privileges.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = savedLimit_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quorvane::test
