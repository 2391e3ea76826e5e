#pragma once
#include <QStringList>

#include "ui/main/FileClipboard.h"

namespace quorvane {

class FileCommandPrompts;

enum class TransferOutcome {
  Done,     // every file was handled (some perhaps skipped at the user's word)
  Aborted,  // the user cancelled; the files before stay where they went
  Failed,   // a file could not be copied or moved; the rest were left alone
};

// Copies or moves files into one folder under their own names. Before a file replaces
// another the user is asked (replace, replace all, skip, cancel). A file pasted onto itself
// is left as it is. The first failure is reported and ends the transfer.
class FileTransfer {
 public:
  explicit FileTransfer(FileCommandPrompts& prompts) : prompts_(prompts) {}

  TransferOutcome Run(const QStringList& sources, const QString& folder, TransferIntent intent);

 private:
  FileCommandPrompts& prompts_;
};

}  // namespace quorvane
