#pragma once
#include <optional>
#include <vector>

#include "media/OggCommentPages.h"
#include "media/OggFlacLayout.h"

namespace quorvane {

// The header pages of the layout's Ogg FLAC stream written anew without its picture blocks: the
// first page with the count of header packets lowered by theirs (STREAMINFO marked the last
// block when no other is left), then the packets of the other blocks in order, the last of them
// marked the last block, on as few pages as hold them. They keep the stream's serial number and
// the granule position of its last header page (none where no packet ends), take the sequence
// numbers from the first page's on (the pages behind keep theirs) and carry their checksums.
// None when a page that holds any of the bytes kept fails its checksum as it is (pages written
// anew would mend a damaged one), or the file's bytes can't be read.
std::optional<std::vector<OggRewrittenPage>> HeaderPagesWithoutPictures(int descriptor, const OggFlacLayout& layout);

}  // namespace quorvane
