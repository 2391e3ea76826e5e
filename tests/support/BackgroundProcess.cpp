/*
 * Starts a program with its output and error streams on two pipes, each emptied by a thread of its
 * own so that the program can't block on a full pipe. The threads append to output_ and errors_
 * without a lock, so those strings may be read only after the threads are joined, as Wait does. A
 * pid_ above 0 means a child that still has to be reaped: Wait clears it once it has the result,
 * and the destructor kills and reaps whatever is left.
 */
#include "support/BackgroundProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>

extern char** environ;

namespace quorvane::test {
namespace {

// The test's environment with `changes` put in, each replacing a variable of its name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  // Cuts at the first '=', so "A=b=c" has the name "A"; an entry without one is a name as a whole.
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> entries;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const bool replaced = std::any_of(changes.begin(), changes.end(),
                                      [&](const std::string& change) { return nameOf(change) == nameOf(text); });
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), changes.begin(), changes.end());
  return entries;
}

// Ends when no process holds the write end any more, or on a read error. `text` belongs to this
// thread until it is joined.
void ReadUntilClosed(int fd, std::string& text) {
  std::array<char, 4096> chunk{};
  ssize_t n;
  while ((n = read(fd, chunk.data(), chunk.size())) > 0) text.append(chunk.data(), static_cast<std::size_t>(n));
}

}  // namespace

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments, const std::string& workingFolder,
                                     const std::vector<std::string>& environment) {
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec keeps these descriptors out of other programs started meanwhile; one holding a
  // write end would keep the reader from seeing the end. The copies made by dup2 below lose the
  // flag and so survive the exec.
  if (pipe2(outPipe, O_CLOEXEC) != 0) return;
  if (pipe2(errPipe, O_CLOEXEC) != 0) {
    close(outPipe[0]);
    close(outPipe[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The change of folder happens in the child alone; the test's own working folder stays as it is.
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // envp points into these strings, so they must stay alive and unchanged until the spawn call
  // returns.
  std::vector<std::string> environmentEntries = EnvironmentWith(environment);
  std::vector<char*> envp;
  for (auto& entry : environmentEntries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // The program starts with the default handling of the signals a test may ignore for itself
  // (FileSizeLimit ignores SIGXFSZ), so that it shows its own handling of them.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // The call returns an error number, not -1, and pid_ has no defined value after a failure, so it
  // is reset for Started().
  if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write ends still open the readers would never finish. After a failed spawn
  // no writer is left, and they end at once.
  close(outPipe[1]);
  close(errPipe[1]);
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  outReader_ = std::thread(ReadUntilClosed, outFd_, std::ref(output_));
  errReader_ = std::thread(ReadUntilClosed, errFd_, std::ref(errors_));
}

BackgroundProcess::~BackgroundProcess() {
  if (pid_ > 0) {
    // The order matters: killing the child closes its pipe ends, which lets the readers finish,
    // and the descriptors are closed only when no thread reads from them.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (outReader_.joinable()) outReader_.join();
  if (errReader_.joinable()) errReader_.join();
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

void BackgroundProcess::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

std::optional<ProcessResult> BackgroundProcess::Wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return ProcessResult{-1, "", "the program did not start"};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  struct rusage usage {};
  // The child is looked at before the clock, so a timeout of 0 still gives one check. wait4 is
  // used because it also fills in the resource usage of this one child.
  while (wait4(pid_, &status, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The process is reaped and its number may be given to another, so neither Signal nor the
  // destructor may use it again.
  pid_ = -1;
  outReader_.join();
  errReader_.join();
  ProcessResult result;
  // A program ended by a signal has no exit code and gives -1.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = output_;
  result.errors = errors_;
  result.peakKilobytes = usage.ru_maxrss;
  return result;
}

}  // namespace quorvane::test
