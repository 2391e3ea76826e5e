#pragma once
#include <cstdint>

#include "media/HResult.h"

namespace quorvane {

// Positions and durations in 100-ns units. Offered by the graph and by writer sinks whose
// own position is the better measure of progress.
class MediaSeeking {
 public:
  virtual ~MediaSeeking() = default;
  virtual bool CanGetDuration() const = 0;
  virtual HRESULT GetDuration(std::int64_t& duration) const = 0;
  virtual HRESULT GetCurrentPosition(std::int64_t& position) const = 0;
  // Absolute start and stop, set before the run.
  virtual HRESULT SetPositions(std::int64_t start, std::int64_t stop) = 0;
};

}  // namespace quorvane
