/*
 * Mounts a file system for a test by running system tools, and unmounts it when the object goes.
 * The factories create the object unmounted and set mounted_ only after a mount succeeded; a
 * refused mount comes back as an object with mounted_ false and the reason in why_. mounted_ alone
 * decides whether the destructor runs umount, so just one object may hold it for a given mount.
 */
#include "support/ScopedMount.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "support/TestMedia.h"

extern char** environ;

namespace quorvane::test {
namespace {

// Runs a program that leaves a daemon behind (a FUSE file system) and waits for the program
// alone: the daemon keeps whatever it inherited open, so its output goes nowhere.
int RunLeavingDaemon(const std::vector<std::string>& arguments) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ScopedMount ScopedMount::SizeLimited(const std::string& folder, std::size_t kilobytes) {
  ScopedMount mount(folder);
  const auto r = RunProcess({"mount", "-t", "tmpfs", "-o", "size=" + std::to_string(kilobytes) + "k", "tmpfs", folder});
  mount.mounted_ = r.exitCode == 0;
  mount.why_ = r.errors;
  return mount;
}

ScopedMount ScopedMount::ReadOnly(const std::string& folder) {
  ScopedMount mount(folder);
  auto r = RunProcess({"mount", "--bind", folder, folder});
  if (r.exitCode == 0) {
    // Set before the second step, so that an exception there still unmounts the folder through the
    // destructor.
    mount.mounted_ = true;
    // The read-only flag is put on the bind mount once it exists; with "bind" the remount changes
    // this mount point alone, not the file system beneath it. If that fails, the writable bind is
    // taken away again.
    r = RunProcess({"mount", "-o", "remount,bind,ro", folder});
    if (r.exitCode != 0) {
      RunProcess({"umount", folder});
      mount.mounted_ = false;
    }
  }
  mount.why_ = r.errors;
  return mount;
}

ScopedMount ScopedMount::Fat(const std::string& folder, const std::string& image, std::size_t kilobytes) {
  ScopedMount mount(folder);
  // -C creates the image file, with the size given in blocks of 1024 bytes. The destructor does
  // not delete that file.
  const auto made = RunProcess({"mkfs.vfat", "-C", image, std::to_string(kilobytes)});
  if (made.exitCode != 0) {
    mount.why_ = "mkfs.vfat: " + made.errors;
    return mount;
  }
  const int mounted = RunLeavingDaemon({"fusefat", "-o", "rw+", image, folder});
  mount.mounted_ = mounted == 0;
  if (!mount.mounted_) mount.why_ = "fusefat ended with " + std::to_string(mounted);
  return mount;
}

ScopedMount::ScopedMount(ScopedMount&& other) noexcept
    : folder_(std::move(other.folder_)), mounted_(other.mounted_), why_(std::move(other.why_)) {
  // Copying a bool leaves the source unchanged, so without this the moved-from object would
  // unmount as well.
  other.mounted_ = false;
}

ScopedMount::~ScopedMount() {
  if (mounted_) RunProcess({"umount", folder_});
}

}  // namespace quorvane::test
