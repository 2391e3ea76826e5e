#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "batch/FileResult.h"
#include "output/SourceOutputs.h"

namespace quorvane {

// Keeps the converted tracks of each album, their outputs unpublished, until every track of
// the album has ended; then hands them over at once. Safe to call from every job's thread.
class AlbumLedger {
 public:
  struct Track {
    unsigned slot = 0;
    std::size_t index = 0;
    std::vector<std::string> names;
    FileResult result;
    std::shared_ptr<SourceOutputs> outputs;
  };
  struct Album {
    std::vector<Track> tracks;  // the tracks whose outputs wait
    bool whole = false;         // every track of the album completed and waits
  };

  // The album of each source of the batch (GroupAlbums).
  explicit AlbumLedger(std::vector<std::size_t> albumOf);

  // Files the end of the track of source `index`: a track whose outputs wait is kept, any
  // other only counted. The album, when this was its last track.
  std::optional<Album> TrackEnded(std::size_t index, std::optional<Track> waiting);
  // The albums some of whose tracks never ended (the batch stopped), emptied; none of them whole.
  std::vector<Album> TakeUnfinished();

 private:
  std::mutex mutex_;
  std::vector<std::size_t> albumOf_;
  std::vector<std::size_t> remaining_;
  std::vector<Album> albums_;
};

}  // namespace quorvane
