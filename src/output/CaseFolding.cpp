/*
 * Finds out whether a folder's file system treats names that differ only in case as one file, and
 * folds names for such comparisons. The folder itself gives the answer: one listed name is looked
 * up with its case swapped, and a file is made for the test only when no entry has letters.
 */
#include "output/CaseFolding.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <memory>
#include <random>
#include <set>

#include "media/FileDescriptor.h"

namespace quorvane {
namespace {

std::string SwappedCase(const std::string& name) {
  std::string swapped = name;
  for (char& c : swapped) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::islower(byte)) c = static_cast<char>(std::toupper(byte));
    else if (std::isupper(byte)) c = static_cast<char>(std::tolower(byte));
  }
  return swapped;
}

bool HasLetters(const std::string& name) { return SwappedCase(name) != name; }

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string FoldedName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

bool FolderFoldsCase(const std::string& folder, bool mayWrite) {
  const auto close = [](DIR* listing) { closedir(listing); };
  const std::unique_ptr<DIR, decltype(close)> listing(opendir(folder.c_str()), close);
  if (!listing) return false;
  std::set<std::string> names;
  std::string sample;
  while (const dirent* entry = readdir(listing.get())) {
    names.insert(entry->d_name);
    // The entries "." and ".." have no letters, so they never become the sample.
    if (sample.empty() && HasLetters(entry->d_name)) sample = entry->d_name;
  }
  if (!sample.empty()) {
    // A file system that keeps case apart may hold both names as two files.
    const std::string twin = SwappedCase(sample);
    // With "Song" listed and "sONG" not, a lookup of "sONG" that succeeds can only have reached
    // "Song".
    return names.count(twin) == 0 && Exists(folder + "/" + twin);
  }
  if (!mayWrite) return false;
  const std::string probe = ".quorvane-case-" + std::to_string(std::random_device()());
  const FileDescriptor made(open((folder + "/" + probe).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (made.get() < 0) return false;
  // The lookup has to come before the unlink, while the probe still exists.
  const bool folds = Exists(folder + "/" + SwappedCase(probe));
  unlink((folder + "/" + probe).c_str());
  return folds;
}

}  // namespace quorvane
