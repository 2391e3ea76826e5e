/*
 * Writes an output under a locked temporary name, then syncs it and moves it to its final name.
 * Create opens the destination folder, and the later steps work relative to that descriptor.
 * StartWriteback may be called repeatedly while bytes arrive; a successful Publish or a Discard
 * ends the work, and the destructor discards whatever is still unpublished. The lock taken in
 * Create is the one RemoveStaleTemporaries tries to take before it removes a leftover.
 */
#include "output/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <utility>

#include "output/OutputNames.h"

namespace quorvane {
namespace {

constexpr char kTemporaryPrefix[] = ".quorvane-";
constexpr char kTemporarySuffix[] = ".part";

OutputStatus Failure(int error, const std::string& what) {
  return OutputStatus{error, what + ": " + std::strerror(error)};
}

// Any error but ENOENT counts as taken, so a name that can't be examined is not written over.
bool NameExistsIn(int folder, const std::string& name) {
  struct stat info {};
  return fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

}  // namespace

bool IsOutputTemporaryName(const std::string& name) {
  // sizeof counts the closing NUL, hence the 1 taken off: 10 bytes of prefix and 5 of suffix, so a
  // name needs at least 16 bytes to match.
  const std::size_t prefix = sizeof kTemporaryPrefix - 1;
  const std::size_t suffix = sizeof kTemporarySuffix - 1;
  return name.size() > prefix + suffix && name.compare(0, prefix, kTemporaryPrefix) == 0 &&
         name.compare(name.size() - suffix, suffix, kTemporarySuffix) == 0;
}

void RemoveStaleTemporaries(const std::string& folderPath) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(folderPath.c_str()), closedir);
  if (!folder) return;
  const int folderDescriptor = dirfd(folder.get());
  while (const dirent* entry = readdir(folder.get())) {
    const std::string name = entry->d_name;
    if (!IsOutputTemporaryName(name)) continue;
    // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a FIFO of such a name from stalling the
    // open.
    const FileDescriptor file(
        openat(folderDescriptor, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    // The writer holds the lock until the file is published or removed.
    if (flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Between the open and the lock the name may have been renamed away or given to another file.
    // It is unlinked only while it still leads to the inode that was locked.
    struct stat named {};
    if (fstatat(folderDescriptor, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      unlinkat(folderDescriptor, name.c_str(), 0);
  }
}

std::shared_ptr<OutputFile> OutputFile::Create(const std::string& finalPath, Existing existing, OutputStatus& status) {
  const std::string folderPath = FolderOf(finalPath);
  const std::string name = NameOf(finalPath);
  if (name.empty() || name == "." || name == "..") {
    status = Failure(EISDIR, "cannot write \"" + finalPath + "\"");
    return nullptr;
  }
  // The temporary's name is short, so a final name that is too long would only fail at the end.
  if (name.size() > NAME_MAX) {
    status = Failure(ENAMETOOLONG, "cannot write \"" + finalPath + "\"");
    return nullptr;
  }
  FileDescriptor folder(open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) {
    status = Failure(errno, "cannot write into the folder \"" + folderPath + "\"");
    return nullptr;
  }
  static std::atomic<unsigned> counter{0};
  for (;;) {
    // Process 4711 gets .quorvane-4711-0.part first, then -1, and so on. A leftover of an earlier
    // process with the same number gives EEXIST, and the loop moves to the next count.
    const std::string temporary = kTemporaryPrefix + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                                  kTemporarySuffix;
    const int file =
        openat(folder.get(), temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0 && errno == EEXIST) continue;
    if (file < 0) {
      status = Failure(errno, "cannot create a file in the folder \"" + folderPath + "\"");
      return nullptr;
    }
    // The lock belongs to the open file, not to the descriptor number, so the duplicate made in
    // StartWriteback shares it.
    flock(file, LOCK_EX | LOCK_NB);
    status = {};
    return std::shared_ptr<OutputFile>(
        new OutputFile(folder.Release(), temporary, finalPath, existing, file));
  }
}

std::shared_ptr<OutputFile> OutputFile::CreateReplacing(const std::string& finalPath, OutputStatus& status) {
  return Create(finalPath, PathExists(finalPath) ? Existing::Replace : Existing::Keep, status);
}

OutputFile::OutputFile(int folder, std::string temporaryName, std::string finalPath, Existing existing, int file)
    : folder_(folder),
      temporaryName_(std::move(temporaryName)),
      finalPath_(std::move(finalPath)),
      existing_(existing),
      file_(file) {}

OutputFile::~OutputFile() {
  if (writeback_.valid()) writeback_.wait();
  Discard();
}

std::string OutputFile::DescriptorPath() const { return "/proc/self/fd/" + std::to_string(file_.get()); }

// Does nothing after a successful Publish, which lets the destructor call it unconditionally.
// After a failed Publish it still removes the temporary.
void OutputFile::Discard() {
  if (published_ || discarded_) return;
  discarded_ = true;
  unlinkat(folder_.get(), temporaryName_.c_str(), 0);
  file_.Close();
}

void OutputFile::StartWriteback() {
  // A wait of zero seconds only asks whether the last sync is done, so the writer is not held up
  // here.
  if (writeback_.valid() && writeback_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // The thread syncs through a duplicate of its own, which stays valid even if Discard closes
  // file_ meanwhile.
  auto descriptor = std::make_shared<FileDescriptor>(fcntl(file_.get(), F_DUPFD_CLOEXEC, 0));
  if (descriptor->get() < 0) return;
  // The async policy is needed: a deferred task would not start by itself, and the check above
  // would never find it ready.
  writeback_ = std::async(std::launch::async, [descriptor] { fdatasync(descriptor->get()); });
}

OutputStatus OutputFile::Publish() {
  if (published_ || discarded_) return Failure(EBADF, "\"" + finalPath_ + "\" was already finished");
  struct stat info {};
  if (fstat(file_.get(), &info) != 0) return Failure(errno, "cannot finish \"" + finalPath_ + "\"");
  if (info.st_size == 0) {
    Discard();
    return {};
  }
  // Lets the background sync end first; the fsync below then covers what was written after it
  // started.
  if (writeback_.valid()) writeback_.wait();
  // The data must be on the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  if (fsync(file_.get()) != 0) return Failure(errno, "cannot save \"" + finalPath_ + "\"");
  OutputStatus renamed = RenameToFinalName();
  if (!renamed.Ok()) return renamed;
  published_ = true;
  // The new name itself must survive a power cut too.
  fsync(folder_.get());
  file_.Close();
  return {};
}

int OutputFile::TakeFreeName(const std::string& name) {
  const int folder = folder_.get();
  // The kernel checks and renames in one step. EINVAL or ENOSYS means this way is not supported
  // here and the next one is tried; any other error, EEXIST included, goes back to the caller.
  if (renameat2(folder, temporaryName_.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int error = errno;
  if (error != EINVAL && error != ENOSYS) return error;
  publishSteps_ = " (renaming without replacing: " + std::string(std::strerror(error));
  // File systems without the flag: a hard link is just as exclusive.
  if (linkat(folder, temporaryName_.c_str(), folder, name.c_str(), 0) == 0) {
    // After the link the file has two names, and dropping the temporary one completes the move.
    unlinkat(folder, temporaryName_.c_str(), 0);
    return 0;
  }
  error = errno;
  publishSteps_ += "; linking: " + std::string(std::strerror(error)) + ")";
  if (error == EEXIST) return error;
  // File systems without links either (FAT): the name is checked, then the file renamed. Only
  // another program making the same name in that instant could lose its file.
  if (NameExistsIn(folder, name)) return EEXIST;
  if (renameat(folder, temporaryName_.c_str(), folder, name.c_str()) == 0) return 0;
  return errno;
}

OutputStatus OutputFile::RenameToFinalName() {
  const std::string plannedName = NameOf(finalPath_);
  std::string name = plannedName;
  struct stat old {};
  const bool exists = fstatat(folder_.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  // Only a file or a link is replaced: a folder, a FIFO or a device under the name stays.
  if (existing_ == Existing::Replace && (!exists || S_ISREG(old.st_mode) || S_ISLNK(old.st_mode))) {
    // A replaced file keeps its permissions.
    if (exists && S_ISREG(old.st_mode)) fchmod(file_.get(), old.st_mode & 07777);
    // A link under the name is itself replaced; the file it leads to is left untouched.
    if (renameat(folder_.get(), temporaryName_.c_str(), folder_.get(), name.c_str()) != 0)
      return Failure(errno, "cannot write \"" + finalPath_ + "\"");
    return {};
  }
  // Candidates are bare names, looked up in the folder opened by Create, even if its path has come
  // to mean another folder since.
  const auto taken = [this](const std::string& candidate) { return NameExistsIn(folder_.get(), candidate); };
  for (;;) {
    // Also reached with leave to replace when a folder, FIFO or device holds the name: that gives
    // EEXIST, and the output moves to a free name.
    const int error = TakeFreeName(name);
    if (error == 0) break;
    if (error != EEXIST) return Failure(error, "cannot write \"" + finalPath_ + "\"" + publishSteps_);
    // Another program took the name meanwhile: the output goes to the next free one.
    name = AutoRename(name, taken);
  }
  // Only the last component changes: "out/song.mp3" loses its 8-byte name, keeps "out/" and
  // becomes "out/song_001.mp3".
  if (name != plannedName) finalPath_ = finalPath_.substr(0, finalPath_.size() - plannedName.size()) + name;
  return {};
}

}  // namespace quorvane
