#pragma once
#include <string>

namespace quorvane {

// Whether a folder's file system takes names that differ only in case for one file (FAT,
// exFAT, some network shares). Found from an entry of the folder when it has one with
// letters; otherwise, when `mayWrite`, by making a file and looking for it by the other case.
bool FolderFoldsCase(const std::string& folder, bool mayWrite);

// The name with ASCII letters in lower case: how such a file system tells names apart.
std::string FoldedName(const std::string& name);

}  // namespace quorvane
