#pragma once
#include <cstddef>
#include <vector>

#include "batch/BatchJob.h"

namespace quorvane {

// The album of every source, numbered from 0 in order of first appearance: sources with the
// same album and album-artist tags share one; a source without an album tag shares its
// album with the untagged sources of its folder.
std::vector<std::size_t> GroupAlbums(const std::vector<BatchSource>& sources);

}  // namespace quorvane
