#pragma once
#include <string>

namespace quorvane {

// A source as the tag readers read it: `name`, whose extension picks the reader, and
// `readPath`, the path they open. The converter passes the path of a file it already holds
// open ("/proc/self/fd/N"), so that every reader sees that one file whatever becomes of its
// name meanwhile.
struct SourceFileRef {
  std::string name;
  std::string readPath;
};

inline SourceFileRef SourceByName(const std::string& path) { return {path, path}; }

}  // namespace quorvane
