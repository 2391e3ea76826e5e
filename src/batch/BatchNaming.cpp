/*
 * Builds output paths for a list of sources, and shortens long paths by whole UTF-8 characters so
 * that none is cut in two.
 */
#include "batch/BatchNaming.h"

#include <cstdio>
#include <filesystem>

namespace quorvane {
namespace fs = std::filesystem;
namespace {

// Byte offsets of the UTF-8 characters of a text; a stray byte counts as one character.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so the two bytes of "é" give one start. The
    // first byte counts whatever it is.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 || starts.empty()) starts.push_back(i);
  }
  return starts;
}

}  // namespace

std::vector<SourceDestination> BuildPairs(const std::vector<std::string>& sources, bool writeBesideSource,
                                          const std::string& destinationFolder, const std::string& formatName) {
  std::string folder = destinationFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::vector<SourceDestination> pairs;
  for (const auto& source : sources) {
    std::error_code error;
    // The error_code form does not throw, so a source that cannot be examined is left out like a
    // missing one.
    if (!fs::is_regular_file(source, error)) continue;
    const fs::path path(source);
    std::string sourceFolder = path.parent_path().string();
    if (sourceFolder.empty() || sourceFolder.back() != '/') sourceFolder += '/';
    const std::string title = path.stem().string();
    pairs.push_back({source, (writeBesideSource ? sourceFolder : folder) + title + "." + formatName});
  }
  return pairs;
}

std::string ShortenPath(const std::string& path) {
  const auto starts = CharacterStarts(path);
  if (starts.size() < 55) return path;
  const std::string head = path.substr(0, starts[25]);
  // Of 60 characters the tail starts at index 35; at 55 the result is as long as the path.
  const std::string tail = path.substr(starts[starts.size() - 25]);
  return head + " ... " + tail;
}

}  // namespace quorvane
