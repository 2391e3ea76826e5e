/*
 * Counts down, under one mutex, the tracks each album still waits for. Each source index must come
 * to TrackEnded once. The call that brings its album's count to zero takes the album away, and
 * TakeUnfinished collects the rest.
 */
#include "batch/AlbumLedger.h"

#include <algorithm>

namespace quorvane {

AlbumLedger::AlbumLedger(std::vector<std::size_t> albumOf) : albumOf_(std::move(albumOf)) {
  // Relies on albums being numbered from 0: a highest number of 2 means three albums.
  const std::size_t count = albumOf_.empty() ? 0 : *std::max_element(albumOf_.begin(), albumOf_.end()) + 1;
  remaining_.assign(count, 0);
  albums_.assign(count, Album{{}, true});
  for (const std::size_t album : albumOf_) ++remaining_[album];
}

std::optional<AlbumLedger::Album> AlbumLedger::TrackEnded(std::size_t index, std::optional<Track> waiting) {
  const std::lock_guard lock(mutex_);
  const std::size_t album = albumOf_.at(index);
  if (waiting) {
    albums_[album].tracks.push_back(std::move(*waiting));
  } else {
    albums_[album].whole = false;
  }
  if (--remaining_[album] > 0) return std::nullopt;
  Album ended = std::move(albums_[album]);
  albums_[album] = Album{};
  return ended;
}

std::vector<AlbumLedger::Album> AlbumLedger::TakeUnfinished() {
  const std::lock_guard lock(mutex_);
  std::vector<Album> unfinished;
  for (std::size_t album = 0; album < albums_.size(); ++album) {
    if (remaining_[album] == 0) continue;
    // Zero marks the album as handed over, so a second call skips it.
    remaining_[album] = 0;
    albums_[album].whole = false;
    if (!albums_[album].tracks.empty()) unfinished.push_back(std::move(albums_[album]));
    albums_[album] = Album{};
  }
  return unfinished;
}

}  // namespace quorvane
