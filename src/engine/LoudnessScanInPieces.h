#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/ConversionTask.h"
#include "engine/LoudnessMeter.h"
#include "engine/MediaSinks.h"
#include "engine/RunAccount.h"

namespace quorvane {

struct PiecewiseScan {
  // One meter per audio stream, in stream order, over the whole source.
  std::vector<std::shared_ptr<LoudnessMeter>> meters;
  bool stopped = false;
  // The first piece's run: what a stop reports.
  RunAccount account;
};

// The decode-only pass over a whole source, cut into up to `cores` pieces decoded side by side.
// Each piece after the first starts a second early, so that its meters' filters have settled
// where its count begins, and the pieces' meters are joined in order. Empty when the task has
// a range, the source is unknown in length or too short to be worth cutting, or a piece
// failed: the pass then runs whole.
std::optional<PiecewiseScan> ScanInPieces(const ConversionTask& task, const AudioRequest& request, unsigned cores);

}  // namespace quorvane
