#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorvane {

struct SourceDestination {
  std::string source;
  std::string destination;
};

// True when anything of that name exists, a dangling link included: a name that must not
// be written over.
bool PathExists(const std::string& path);

// Pairs every existing source with its output: the destination folder (or, when
// writeBesideSource, the source's own folder), the source's name without its last
// extension, ".", and the format's extension. Sources that don't exist get no pair.
std::vector<SourceDestination> BuildPairs(const std::vector<std::string>& sources, bool writeBesideSource,
                                          const std::string& destinationFolder, const std::string& formatName);

// The first free name of the form stem_NNN.ext: song.mp3 gives song_001.mp3, song_007.mp3
// gives song_008.mp3 (or the next free number), song_7.mp3 gives song_7_001.mp3.
// A name counts as taken when the predicate says so; by default, when something of that
// name exists on disk.
std::string AutoRename(const std::string& path);
std::string AutoRename(const std::string& path, const std::function<bool(const std::string&)>& taken);

// A path of 55 characters or more as its first 25 characters, " ... " and its last 25.
std::string ShortenPath(const std::string& path);

}  // namespace quorvane
