#pragma once
#include <functional>
#include <string>

namespace quorvane {

// True when anything of that name exists, a dangling link included: a name that must not
// be written over.
bool PathExists(const std::string& path);

// The first free name of the form stem_NNN.ext: song.mp3 gives song_001.mp3, song_007.mp3
// gives song_008.mp3 (or the next free number), song_7.mp3 gives song_7_001.mp3.
// A name counts as taken when the predicate says so; by default, when something of that
// name exists on disk.
std::string AutoRename(const std::string& path);
std::string AutoRename(const std::string& path, const std::function<bool(const std::string&)>& taken);

// The folder part of a path ("." when it has none, "/" for a name at the root) and its last
// component.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The output of a source's n-th audio stream (n from 2 on) beside the first one's:
// "name.ext" gives "name(n).ext".
std::string StreamOutputName(const std::string& firstOutput, int streamNumber);

}  // namespace quorvane
