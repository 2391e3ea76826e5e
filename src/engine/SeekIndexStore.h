#pragma once
#include <sys/types.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

struct AVFormatContext;

namespace quorvane {

// One file as one demuxer reads it: the same bytes, found at the same places.
struct SeekIndexKey {
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::string demuxer;
  std::int64_t skippedBytes = 0;

  // Empty (no demuxer) when the descriptor can't be examined.
  static SeekIndexKey Of(int descriptor, const AVFormatContext& format);
  bool Usable() const { return !demuxer.empty(); }
  bool operator<(const SeekIndexKey& other) const {
    return std::tie(device, inode, size, modifiedNs, demuxer, skippedBytes) <
           std::tie(other.device, other.inode, other.size, other.modifiedNs, other.demuxer, other.skippedBytes);
  }
};

// Where a demuxer has found frames, kept for the next reader of the same file. Demuxers that
// seek by reading on from the last frame they know (raw MP3 and AAC among them) would
// otherwise read a long file from its start for every range cut from it, as every track of a
// disc image is: a 99-track image read 99 times over. Only those demuxers' indexes are kept;
// the others build theirs from the file's own tables.
class SeekIndexStore {
 public:
  static SeekIndexStore& Shared();

  // Adds what is known of the file to a freshly opened context's streams, before it seeks.
  void Lend(const SeekIndexKey& key, AVFormatContext& format) const;
  // Keeps the context's index when it reaches further into the file than the one kept.
  void Keep(const SeekIndexKey& key, const AVFormatContext& format);

 private:
  struct Entry {
    std::int64_t position;
    std::int64_t timestamp;
    int size;
    int distance;
    int flags;
  };
  struct KnownFile {
    std::vector<std::vector<Entry>> streams;
    std::uint64_t lastUse = 0;
  };

  static bool Indexed(const AVFormatContext& format);
  void ForgetLeastUsed();

  mutable std::mutex mutex_;
  std::map<SeekIndexKey, KnownFile> files_;
  std::uint64_t uses_ = 0;
};

}  // namespace quorvane
