/*
 * Carries the frame positions that one FFmpeg context has found over to other contexts on the same
 * file. A reader makes a key with SeekIndexKey::Of, calls Lend before it seeks and Keep after it
 * has read. Both do nothing for an unusable key or a demuxer without FFmpeg's generic index, and
 * both hold the mutex while they use the map.
 */
#include "engine/SeekIndexStore.h"

#include <sys/stat.h>

#include <algorithm>

extern "C" {
#include <libavformat/avformat.h>
}

namespace quorvane {

namespace {

// A few images at once are split in a batch; each index holds at most what FFmpeg keeps
// (its max_index_size, 1 MiB by default) per stream.
constexpr std::size_t kMostFiles = 4;

// Entries are in timestamp order, so the last one tells how far the index reaches. INT64_MIN makes
// an empty index rank below any other.
std::int64_t LastTimestamp(const AVStream& stream) {
  const int count = avformat_index_get_entries_count(&stream);
  if (count <= 0) return INT64_MIN;
  return avformat_index_get_entry(const_cast<AVStream*>(&stream), count - 1)->timestamp;
}

}  // namespace

SeekIndexKey SeekIndexKey::Of(int descriptor, const AVFormatContext& format) {
  struct stat info {};
  if (descriptor < 0 || !format.iformat || fstat(descriptor, &info) != 0) return {};
  SeekIndexKey key;
  key.device = info.st_dev;
  key.inode = info.st_ino;
  key.size = info.st_size;
  // Size and modification time are part of the key, so a file that changes in either no longer
  // finds its old index.
  key.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  key.demuxer = format.iformat->name;
  key.skippedBytes = format.skip_initial_bytes;
  return key;
}

SeekIndexStore& SeekIndexStore::Shared() {
  static SeekIndexStore store;
  return store;
}

bool SeekIndexStore::Indexed(const AVFormatContext& format) {
  return format.iformat && (format.iformat->flags & AVFMT_GENERIC_INDEX) != 0;
}

void SeekIndexStore::Lend(const SeekIndexKey& key, AVFormatContext& format) const {
  if (!key.Usable() || !Indexed(format)) return;
  std::lock_guard lock(mutex_);
  const auto known = files_.find(key);
  if (known == files_.end()) return;
  const auto& streams = known->second.streams;
  for (unsigned i = 0; i < format.nb_streams && i < streams.size(); ++i) {
    AVStream* stream = format.streams[i];
    // Skips a stream that already reaches as far. Nothing kept counts as INT64_MIN, which skips it
    // too.
    if (LastTimestamp(*stream) >= (streams[i].empty() ? INT64_MIN : streams[i].back().timestamp)) continue;
    for (const Entry& entry : streams[i])
      av_add_index_entry(stream, entry.position, entry.timestamp, entry.size, entry.distance, entry.flags);
  }
}

void SeekIndexStore::Keep(const SeekIndexKey& key, const AVFormatContext& format) {
  if (!key.Usable() || !Indexed(format)) return;
  std::lock_guard lock(mutex_);
  auto known = files_.find(key);
  if (known == files_.end()) {
    // Making room before the insert keeps the map at four files or fewer.
    if (files_.size() >= kMostFiles) ForgetLeastUsed();
    known = files_.emplace(key, KnownFile{}).first;
  }
  KnownFile& file = known->second;
  file.lastUse = ++uses_;
  // Only grows, so a context showing fewer streams does not discard what is kept for the others.
  file.streams.resize(std::max<std::size_t>(file.streams.size(), format.nb_streams));
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    AVStream* stream = format.streams[i];
    auto& kept = file.streams[i];
    // With entries kept up to 900, a context that reaches 500 changes nothing, while one that
    // reaches 1200 replaces the whole list.
    if (LastTimestamp(*stream) <= (kept.empty() ? INT64_MIN : kept.back().timestamp)) continue;
    const int count = avformat_index_get_entries_count(stream);
    kept.clear();
    kept.reserve(static_cast<std::size_t>(count));
    for (int at = 0; at < count; ++at) {
      const AVIndexEntry* entry = avformat_index_get_entry(stream, at);
      kept.push_back({entry->pos, entry->timestamp, entry->size, entry->min_distance, entry->flags});
    }
  }
}

// Only Keep stamps lastUse, so the file dropped is the one whose latest Keep is oldest.
void SeekIndexStore::ForgetLeastUsed() {
  const auto oldest = std::min_element(files_.begin(), files_.end(), [](const auto& a, const auto& b) {
    return a.second.lastUse < b.second.lastUse;
  });
  if (oldest != files_.end()) files_.erase(oldest);
}

}  // namespace quorvane
