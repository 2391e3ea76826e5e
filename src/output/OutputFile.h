#pragma once
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "media/FileDescriptor.h"

namespace quorvane {

// Why an output could not be made or finished: the system's error number and a sentence that
// names the file and the system's own words for the cause.
struct OutputStatus {
  int error = 0;
  std::string reason;
  bool Ok() const { return error == 0; }
};

// One output file, owned from creation to publication. It is created exclusively under a short
// hidden temporary name in its destination folder, written through its descriptor, and only
// when complete synced and renamed to its final name. Without leave to replace, the rename
// never replaces a file that appeared meanwhile: the output takes the next free name instead.
// Even with leave, only a regular file or a link is replaced, never a folder, FIFO or device.
// Until it is published the temporary is locked, so that a later run can tell a temporary
// whose process is gone from one being written (RemoveStaleTemporaries); a destroyed,
// unpublished output is removed.
class OutputFile {
 public:
  enum class Existing { Keep, Replace };

  // Null with the reason when the folder can't be opened or nothing can be created in it.
  static std::shared_ptr<OutputFile> Create(const std::string& finalPath, Existing existing, OutputStatus& status);
  // For a writer that names its own file: a file of that name that exists now is replaced.
  static std::shared_ptr<OutputFile> CreateReplacing(const std::string& finalPath, OutputStatus& status);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  int Descriptor() const { return file_.get(); }
  // A name under which other code (the tag library) can open this very file.
  std::string DescriptorPath() const;
  // The final name; after Publish, the name the file really took.
  const std::string& FinalPath() const { return finalPath_; }
  bool Replaces() const { return existing_ == Existing::Replace; }

  // Syncs the file and gives it its final name. An empty file is removed instead and nothing
  // is published (the returned status is Ok and Published() stays false).
  OutputStatus Publish();
  bool Published() const { return published_; }
  bool Discarded() const { return discarded_; }
  // Removes the temporary; nothing reaches the final name.
  void Discard();
  // Starts putting what was written so far on the disk, on a thread of its own, unless the
  // last start is still at it: the sync before publishing then has little left to do, and the
  // disk's work overlaps the conversion's.
  void StartWriteback();

 private:
  OutputFile(int folder, std::string temporaryName, std::string finalPath, Existing existing, int file);
  OutputStatus RenameToFinalName();
  // Gives the finished file `name` when no file has it: 0, EEXIST when one has, or the error
  // of the last way tried (rename without replacing, a hard link, a check and a rename).
  int TakeFreeName(const std::string& name);

  FileDescriptor folder_;
  std::string temporaryName_;
  std::string finalPath_;
  Existing existing_;
  FileDescriptor file_;
  // The ways of publishing that failed before the last one, for the reason of a failure.
  std::string publishSteps_;
  bool published_ = false;
  bool discarded_ = false;
  std::future<void> writeback_;
};

// True for names of the hidden temporaries outputs are written under.
bool IsOutputTemporaryName(const std::string& name);

// Removes the temporaries in a folder whose writing process is gone (killed, crashed, or the
// machine lost power). Temporaries still being written are left alone.
void RemoveStaleTemporaries(const std::string& folderPath);

}  // namespace quorvane
